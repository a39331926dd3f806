#include "model/ObjectSetCnt.h"

#include "model/QVLEffectParam.h"

ObjectSetCnt::~ObjectSetCnt()
{
    clear();
}

ObjectSetCntItem* ObjectSetCnt::findItem (int16_t id) const
{
    for (auto* item : items)
        if (item->id == id)
            return item;
    return nullptr;
}

void ObjectSetCnt::addObject (int16_t id)
{
    if (findItem (id) != nullptr)
        return;
    auto* item = items.add (new ObjectSetCntItem());
    item->id = id;
}

void ObjectSetCnt::addParamOf (const QVLEffectParam* binding)
{
    if (binding != nullptr)
        addObject (static_cast<int16_t> (binding->getEffectId()));
}

void ObjectSetCnt::setCount (int16_t id, int32_t count)
{
    if (auto* item = findItem (id))
    {
        item->count = count;
        if (! item->countRead)
        {
            item->countRead = true;
            item->lastCount = -1;
        }
        item->hold.end();
    }
}

void ObjectSetCnt::forget (int16_t id)
{
    if (auto* item = findItem (id))
    {
        item->count = 0;
        item->lastCount = -1;
        item->countRead = false;
        item->hold.end();
    }
}

bool ObjectSetCnt::hasChanged (int16_t id) const
{
    if (auto* item = findItem (id))
        return item->count != item->lastCount;
    return false;
}

void ObjectSetCnt::markAllSeen()
{
    for (auto* item : items)
        item->lastCount = item->count;
}

void ObjectSetCnt::resetAll()
{
    for (auto* item : items)
        forget (item->id);
}

void ObjectSetCnt::removeObject (int16_t id)
{
    for (int i = 0; i < items.size(); ++i)
    {
        if (items.getUnchecked (i)->id == id)
        {
            items.remove (i);
            return;
        }
    }
}

void ObjectSetCnt::clear()
{
    items.clear();
}

//==============================================================================
bool needsRefresh (ObjectSetCnt* counters, int16_t objectId, HoldTimer* hold)
{
    if (hold == nullptr)
        return false;

    if (counters != nullptr && counters->countersSupported())
    {
        const bool changed = counters->hasChanged (objectId);
        if (changed)
            hold->end();
        return changed;
    }

    return ! hold->isActive();
}

bool needsParamRefresh (ObjectSetCnt* counters, QVLEffectParam* binding)
{
    if (binding == nullptr)
        return false;
    if (binding->isModifierEnabled())
        return true;
    return needsRefresh (counters, static_cast<int16_t> (binding->getEffectId()), &binding->requestHold);
}

ParamRefreshRequests collectParamRefresh (ObjectSetCnt* counters, QVLEffectParam& binding)
{
    ParamRefreshRequests due;

    if (needsParamRefresh (counters, &binding) && binding.getParamId() != QVLEffectParam::unboundParamId)
    {
        due.value = true;
        binding.requestHold.begin();
    }

    if (binding.getDefinitionRefresh() && ! binding.definitionHold.isActive())
    {
        due.definition = true;
        binding.definitionHold.begin();
    }

    if (binding.isModifiable() && ! binding.modifierHold.isActive())
    {
        due.modifier = true;
        binding.modifierHold.begin();
    }

    if (auto* companion = binding.getCompanionBinding())
    {
        if (binding.getCompanionParamId() != -1 && needsParamRefresh (counters, companion))
        {
            due.companionValue = true;
            companion->requestHold.begin();
        }
    }

    return due;
}
