#include "model/ParamDefinition.h"

ParamDefinition::Fields ParamDefinition::getFields() const
{
    const juce::ScopedLock sl (stringLock);
    return fields;
}

void ParamDefinition::setFields (const Fields& newFields)
{
    {
        const juce::ScopedLock sl (stringLock);
        fields = newFields;
    }
    setChanged (true);
}

void ParamDefinition::setValues (int32_t typeWord, float minimum, float maximum, float displayScale,
                                 int32_t fifthValue, uint16_t flags)
{
    setFields ({ typeWord, minimum, maximum, displayScale, fifthValue, flags });
}

//==============================================================================
bool ParamDefinition::getValueString (int index, juce::String& out) const
{
    const juce::ScopedLock sl (stringLock);
    if (! juce::isPositiveAndBelow (index, valueStrings.size()))
        return false;
    out = valueStrings[index];
    return true;
}

bool ParamDefinition::setValueString (int index, const juce::String& text)
{
    {
        const juce::ScopedLock sl (stringLock);
        if (! juce::isPositiveAndBelow (index, valueStrings.size()))
            return false;
        valueStrings.set (index, text);
    }
    setChanged (true);
    return true;
}

void ParamDefinition::appendValueString (const juce::String& text)
{
    {
        const juce::ScopedLock sl (stringLock);
        valueStrings.add (text);
    }
    setChanged (true);
}

void ParamDefinition::clearValueStrings()
{
    {
        const juce::ScopedLock sl (stringLock);
        valueStrings.clear();
    }
    setChanged (true);
}

int ParamDefinition::getValueStringCount() const
{
    const juce::ScopedLock sl (stringLock);
    return valueStrings.size();
}

juce::StringArray ParamDefinition::getValueStrings() const
{
    const juce::ScopedLock sl (stringLock);
    return valueStrings;
}

//==============================================================================
bool ParamDefinition::getValueNumber (int index, int32_t& out) const
{
    const juce::ScopedLock sl (numberLock);
    if (! juce::isPositiveAndBelow (index, numbers.size()))
        return false;
    out = numbers.getUnchecked (index);
    return true;
}

bool ParamDefinition::setValueNumber (int index, int32_t number)
{
    {
        const juce::ScopedLock sl (numberLock);
        if (! juce::isPositiveAndBelow (index, numbers.size()))
            return false;
        numbers.set (index, number);
    }
    setChanged (true);
    return true;
}

void ParamDefinition::appendNumber (int32_t number)
{
    {
        const juce::ScopedLock sl (numberLock);
        numbers.add (number);
    }
    setChanged (true);
}

void ParamDefinition::clearNumbers()
{
    {
        const juce::ScopedLock sl (numberLock);
        numbers.clear();
    }
    setChanged (true);
}

int ParamDefinition::getNumberCount() const
{
    const juce::ScopedLock sl (numberLock);
    return numbers.size();
}

juce::Array<int32_t> ParamDefinition::getNumbers() const
{
    const juce::ScopedLock sl (numberLock);
    return numbers;
}

//==============================================================================
ParamDefinition* BlockTypeDefinitions::find (uint16_t paramId) const
{
    const auto it = byParamId.find (paramId);
    return it != byParamId.end() ? it->second : nullptr;
}

void BlockTypeDefinitions::add (ParamDefinition::Ptr definition)
{
    if (definition == nullptr)
        return;
    byParamId.emplace (definition->getParamId(), definition.get());
    definitions.add (std::move (definition));
}

ParamDefinition* BlockTypeDefinitions::findOrCreate (uint16_t paramId)
{
    if (auto* existing = find (paramId))
        return existing;

    ParamDefinition::Ptr made (new ParamDefinition (paramId));
    made->setChanged (true);
    auto* raw = made.get();
    add (std::move (made));
    return raw;
}

bool BlockTypeDefinitions::hasChangedDefinitions() const
{
    for (auto* definition : definitions)
        if (definition->isChanged())
            return true;
    return false;
}

void BlockTypeDefinitions::clearChangedFlags()
{
    for (auto* definition : definitions)
        definition->setChanged (false);
}
