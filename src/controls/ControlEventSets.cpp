#include "controls/ControlEventSets.h"

#include "controls/K3ToggleCtrl.h"
#include "model/EffectManager.h"
#include "model/QVLEffectParam.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/QVLSliderBar.h"
#include "widgets/QVLSliderComponent.h"

ParamAddress controlValueSet (QVLEffectParam& control, ParamAddress address)
{
    if (auto* knob = dynamic_cast<QVLRotaryKnob*> (&control))
    {
        address.command = 82;
        address.value = knob->getValueProportion();
    }
    else if (auto* slider = dynamic_cast<QVLSliderComponent*> (&control))
    {
        address.command = 82;
        address.value = slider->getValueProportion();
    }
    else if (auto* bar = dynamic_cast<QVLSliderBar*> (&control))
    {
        address.command = 82;
        address.value = bar->getNormalisedValue();
    }
    else if (auto* toggle = dynamic_cast<K3ToggleCtrl*> (&control))
    {
        address.command = 82;
        address.value = toggle->getToggleState() ? 1.0f : 0.0f;
    }
    else if (auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (&control))
    {
        address.command = 9;
        address.value = (float) dropDown->getSelectedId();
    }
    else
    {
        address.command = 9;
        address.value = (float) control.getControlValue();
    }
    return address;
}

std::optional<ControlEventSet> controlEventSet (QVLEffectParam& control, int code, ParamAddress address,
                                                const EffectManager* effects)
{
    switch (code)
    {
        case 2:
        case 4:
            return ControlEventSet { controlValueSet (control, address), true };
        case 5: case 6: case 7: case 8:
            address.command = code == 5 ? 10 : code == 6 ? 12 : code == 7 ? 11 : 13;
            return ControlEventSet { address, true };
        case 9:
            address.command = 15;
            return ControlEventSet { address, false };
        case 10:
        {
            address.command = 9;
            float value = control.getNumericValue();
            if (effects != nullptr)
                if (auto definition = effects->findParamDefinition (address.effectId, address.paramId))
                    if (const auto scale = definition->getDisplayScale(); scale != 0.0f)
                        value /= scale;
            address.value = value;
            return ControlEventSet { address, false };
        }
        default:
            return std::nullopt;
    }
}
