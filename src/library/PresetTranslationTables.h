#pragma once

#include <cstdint>

// The constant tables of preset translation between the unit (model 16), its
// siblings 17 and 18 and the small models 20 and 21. Generated from plain data
// by tools/gen_translation_tables.py into PresetTranslationTables.cpp.

// One firmware row of a model: firmware major.minor gives a format version.
struct FirmwareFormatRow
{
    int16_t major;
    int16_t minor;
    int16_t formatVersion;
};

// The firmware rows of a model, in ascending order, and the format version of
// an unknown firmware. model -1 ends the list.
struct FormatVersionTable
{
    int32_t model;
    const FirmwareFormatRow* rows;
    int32_t rowCount;
    int32_t defaultVersion;
};

extern const FormatVersionTable formatVersionTables[];

// The format versions that correspond across the models: columns model 16,
// 17, 18, models 20 and 21.
constexpr int formatVersionCorrespondenceRows = 45;
extern const int16_t formatVersionCorrespondence[formatVersionCorrespondenceRows][4];

// A value table: rows of columns cells, -1 where a model has no such value.
// Four columns: model 16, 17, 18, models 20 and 21; two: models 16 to 18,
// models 20 and 21; the drive variant table: the drive type of models 16 to
// 18, that of models 20 and 21, the variant.
struct ValueTable
{
    const int16_t* cells;
    int32_t rows;
    int32_t columns;

    int16_t cell (int row, int column) const noexcept { return cells[row * columns + column]; }
};

extern const ValueTable valueTableControllers;
extern const ValueTable valueTableCab;
extern const ValueTable valueTableCompressor;
extern const ValueTable valueTableCompressorAndGate;
extern const ValueTable valueTableMultiplexer;
extern const ValueTable valueTableModifier;
extern const ValueTable valueTableMultiDelay;
extern const ValueTable valueTablePitch;
extern const ValueTable valueTableDrive;
extern const ValueTable valueTableDriveVariant;

// The cabinet numbers of older presets, new value by old value.
extern const int16_t cabRenumbering39[39];
extern const int16_t cabRenumbering43[43];

// The parameter map of a block type: one row per model-16 parameter (the row
// number is the model-16 id), columns as the layout says: 4 (model 16, 17,
// 18, models 20 and 21), 6 (model 16, 17, 18 up to format version 297, 18
// above, 20, 21) or 2 (models 16 to 18, models 20 and 21). -1 where the
// models of a column lack the parameter. blockType -1 ends the list; block
// types that share a map have a row each.
struct ParamMap
{
    int32_t blockType;
    int32_t columns;
    int32_t rows;
    const int16_t* cells;

    int16_t cell (int row, int column) const noexcept { return cells[row * columns + column]; }
};

extern const ParamMap paramMaps[];
