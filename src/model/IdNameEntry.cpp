#include "model/IdNameEntry.h"

#include <cstring>

int countIdNameRows (const IdNameEntry* table) noexcept
{
    int count = 0;

    if (table != nullptr)
        while (table[count].id != -1)
            ++count;

    return count;
}

const IdNameEntry* findIdNameRowById (const IdNameEntry* table, int32_t id) noexcept
{
    if (table == nullptr)
        return nullptr;

    for (auto* row = table; row->id != -1; ++row)
        if (row->id == id)
            return row;

    return nullptr;
}

int32_t findIdByName (const IdNameEntry* table, const char* name) noexcept
{
    if (table == nullptr || name == nullptr)
        return -1;

    for (auto* row = table; row->id != -1; ++row)
        if (std::strcmp (row->name, name) == 0)
            return row->id;

    return -1;
}
