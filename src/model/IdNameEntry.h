#pragma once

#include <cstdint>

// One row of a static vocabulary table: an id and its zero-terminated name.
// Every table ends with the row whose id is -1; lookups scan from the first
// row and the first match wins.
struct IdNameEntry
{
    int32_t id;
    const char* name;
};

// The number of rows before the end row (0 for a null table).
int countIdNameRows (const IdNameEntry* table) noexcept;

// The first row with that id, or null (also for a null table).
const IdNameEntry* findIdNameRowById (const IdNameEntry* table, int32_t id) noexcept;

// The id of the first row whose name equals the name exactly (case-sensitive);
// -1 when none does or the table is null.
int32_t findIdByName (const IdNameEntry* table, const char* name) noexcept;
