#include "device/link/SysExLayout.h"

namespace
{
constexpr SysExLayoutField endField { -1, -1, -1 };

// Functions with request or reply layouts.
constexpr SysExLayoutField l03Old[]   = { { 0, 6, 1 }, { 1, 7, 1 }, endField };
constexpr SysExLayoutField l03New[]   = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 1 }, endField };
constexpr SysExLayoutField l08[]      = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 1 }, { 3, 9, 1 }, { 4, 10, 1 }, { 5, 11, 1 }, endField };
constexpr SysExLayoutField l0D[]      = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 1 }, endField };
constexpr SysExLayoutField l14[]      = { { 0, 6, 1 }, { 1, 7, 1 }, endField };
constexpr SysExLayoutField l19Mid[]   = { { 0, 6, 1 }, { 1, 7, 1 }, endField };
constexpr SysExLayoutField l19Old[]   = { { 0, 6, 1 }, endField };
constexpr SysExLayoutField l19New[]   = { { 0, 6, 2 }, endField };
constexpr SysExLayoutField l1F[]      = { { 0, 6, 2 }, endField };
constexpr SysExLayoutField l23[]      = { { 1, 6, 1 }, { 2, 7, 1 }, endField };
constexpr SysExLayoutField l32[]      = { { 0, 6, 1 }, { 1, 7, 2 }, endField };
constexpr SysExLayoutField l38[]      = { { 1, 6, 2 }, { 2, 8, 1 }, endField };
constexpr SysExLayoutField l39[]      = { { 2, 6, 1 }, endField };
constexpr SysExLayoutField l3F[]      = { { 0, 6, 2 }, { 1, 8, 31 }, endField };
constexpr SysExLayoutField l40[]      = { { 0, 6, 1 }, { 1, 7, 1 }, endField };
constexpr SysExLayoutField l46[]      = { { 0, 6, 1 }, { 1, 7, 1 }, endField };
constexpr SysExLayoutField l47[]      = { { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 2 }, { 3, 12, 2 }, { 4, 14, 2 }, endField };
constexpr SysExLayoutField lSize[]    = { { 0, 6, 3 }, endField };
constexpr SysExLayoutField l64[]      = { { 0, 6, 1 }, { 1, 7, 1 }, endField };
constexpr SysExLayoutField l67[]      = { { 0, 6, 1 }, { 1, 7, 2 }, endField };
constexpr SysExLayoutField l68Old[]   = { { 0, 6, 2 }, { 1, 8, 160 }, endField };
constexpr SysExLayoutField l68New[]   = { { 0, 6, 2 }, { 1, 8, 1280 }, endField };
constexpr SysExLayoutField l69[]      = { { 0, 6, 5 }, endField };
constexpr SysExLayoutField l74Old[]   = { { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 1 }, endField };
constexpr SysExLayoutField l74New[]   = { { 0, 6, 2 }, { 1, 8, 2 }, endField };
constexpr SysExLayoutField l75Old[]   = { { 0, 6, 2 }, { 1, 8, 192 }, endField };
constexpr SysExLayoutField l75New[]   = { { 0, 6, 2 }, { 1, 8, 768 }, endField };
constexpr SysExLayoutField l77Old[]   = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 2 }, endField };
constexpr SysExLayoutField l77New[]   = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 3 }, endField };
constexpr SysExLayoutField l78Old[]   = { { 0, 6, 2 }, { 1, 8, 192 }, endField };
constexpr SysExLayoutField l78New[]   = { { 0, 6, 2 }, { 1, 8, 3072 }, endField };
constexpr SysExLayoutField l79[]      = { { 0, 6, 3 }, endField };
constexpr SysExLayoutField l7AMid[]   = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 2 }, endField };
constexpr SysExLayoutField l7AOld[]   = { { 0, 6, 1 }, { 1, 7, 2 }, endField };
constexpr SysExLayoutField l7ANew[]   = { { 0, 6, 2 }, { 1, 8, 2 }, endField };
constexpr SysExLayoutField l7BOld[]   = { { 0, 6, 2 }, { 1, 8, 160 }, endField };
constexpr SysExLayoutField l7BNew[]   = { { 0, 6, 2 }, { 1, 8, 1280 }, endField };
constexpr SysExLayoutField l7C[]      = { { 0, 6, 5 }, endField };

constexpr bool isNew (uint8_t model) noexcept { return model >= 16; }
constexpr bool isMid (uint8_t model) noexcept { return model >= 6 && model <= 8; }
}

const SysExLayoutField* getSysExLayout (uint8_t function, uint8_t model) noexcept
{
    const bool n = isNew (model);
    switch (function)
    {
        case 0x03: return n ? l03New : l03Old;
        case 0x08: return l08;
        case 0x0D: return l0D;
        case 0x14: return l14;
        case 0x19: return n ? l19New : (isMid (model) ? l19Mid : l19Old);
        case 0x1F: return l1F;
        case 0x23: return l23;
        case 0x32: return l32;
        case 0x38: return l38;
        case 0x39: return l39;
        case 0x3F: return l3F;
        case 0x40: return l40;
        case 0x46: return l46;
        case 0x47: return l47;
        case 0x51: return lSize;
        case 0x61: return lSize;
        case 0x64: return l64;
        case 0x67: return l67;
        case 0x68: return n ? l68New : l68Old;
        case 0x69: return l69;
        case 0x74: return n ? l74New : l74Old;
        case 0x75: return n ? l75New : l75Old;
        case 0x77: return n ? l77New : l77Old;
        case 0x78: return n ? l78New : l78Old;
        case 0x79: return l79;
        case 0x7A: return n ? l7ANew : (isMid (model) ? l7AMid : l7AOld);
        case 0x7B: return n ? l7BNew : l7BOld;
        case 0x7C: return l7C;
        default: break;
    }
    return nullptr;
}

int layoutFieldPosition (const SysExLayoutField* layout, int id) noexcept
{
    if (layout != nullptr)
        for (auto* f = layout; f->id != -1; ++f)
            if (f->id == id)
                return f->position;
    return -1;
}

int layoutFieldWidth (const SysExLayoutField* layout, int id) noexcept
{
    if (layout != nullptr)
        for (auto* f = layout; f->id != -1; ++f)
            if (f->id == id)
                return f->width;
    return -1;
}

int layoutPayloadLength (const SysExLayoutField* layout) noexcept
{
    int sum = 0;
    if (layout != nullptr)
        for (auto* f = layout; f->id != -1; ++f)
            sum += f->width;
    return sum;
}
