#pragma once

#include <juce_core/juce_core.h>

#include "base/HoldTimer.h"

#include <cstdint>

class QVLEffectParam;

// One object a page watches: the unit's change counter for it, the count the
// page last acted upon (-1: never seen, read it again), whether a count was
// read from the unit since the item was added or forgotten, and the hold used
// where the unit keeps no counters.
struct ObjectSetCntItem
{
    int16_t id = 0;
    int32_t count = 0;
    int32_t lastCount = -1;
    bool countRead = false;
    HoldTimer hold { 3000 };
};

// A set of per-object change counters, telling a page when to read an object
// (a block, a parameter, a page item) again. A counter is a value like any
// other, 0 included: the first count read after the item was added or
// forgotten counts as a change, later only a count that differs from the one
// the page last acted on. Where the unit offers no counters
// (countersSupported() false) each object's 3000 ms hold decides.
//
// Owned and used by one page on the message thread.
class ObjectSetCnt
{
public:
    ObjectSetCnt() = default;
    virtual ~ObjectSetCnt();

    // Whether the unit offers change counters; a derived set asks the device.
    virtual bool countersSupported() { return true; }

    // Appends an item (count 0, never seen, hold not running) unless present.
    void addObject (int16_t id);
    // Adds the binding's effect id; nothing for no binding.
    void addParamOf (const QVLEffectParam* binding);

    // The count the unit reported; ends the hold. The first count after the
    // item was added or forgotten marks it changed. Unknown ids are ignored.
    void setCount (int16_t id, int32_t count);
    // Forgets what the page knows of the object: it is read again at once,
    // and the next count the unit reports counts as a change again.
    void forget (int16_t id);
    // The item's count differs from the count last acted upon; false for an
    // unknown id.
    bool hasChanged (int16_t id) const;
    void markAllSeen();
    // Every item forgotten: count 0, never seen, hold ended.
    void resetAll();
    // Takes the item out, keeping the order of the others.
    void removeObject (int16_t id);
    void clear();

    int size() const noexcept { return items.size(); }
    // The item at a list position (in the order added); null out of range.
    ObjectSetCntItem* getItem (int index) const noexcept { return items[index]; }
    ObjectSetCntItem* findItem (int16_t id) const;

protected:
    // The answer of a derived set's device question: -1 not asked, 0 no, 1 yes.
    int32_t cachedSupport = -1;

private:
    juce::OwnedArray<ObjectSetCntItem> items;

    JUCE_DECLARE_NON_COPYABLE (ObjectSetCnt)
};

// Whether a page should read an object again. No hold: false. With counters:
// whether the object's count moved (the hold then ends). Without: true when
// the hold is not running, or has run longer than its length.
bool needsRefresh (ObjectSetCnt* counters, int16_t objectId, HoldTimer* hold);

// The same for a bound parameter: false without a binding, always true while
// its modifier is enabled, otherwise by the binding's effect id and its
// request hold.
bool needsParamRefresh (ObjectSetCnt* counters, QVLEffectParam* binding);

// What a page asks the unit for on one refresh of one binding.
struct ParamRefreshRequests
{
    bool value = false;          // the parameter's value (requestHold started)
    bool definition = false;     // its definition (definitionHold started)
    bool modifier = false;       // its modifier state (modifierHold started)
    bool companionValue = false; // the companion's parameter companionParamId (its requestHold started)
};

// One refresh of one binding: decides what is due, starts the holds of what
// it reports, and leaves the sending to the page.
// - the value, when needsParamRefresh and the binding is bound;
// - the definition, for a binding with definitionRefresh whose
//   definitionHold is not running;
// - the modifier state, for a modifiable binding whose modifierHold is not
//   running;
// - the companion's value, when the binding has a companion binding and a
//   companion parameter and needsParamRefresh holds for the companion.
ParamRefreshRequests collectParamRefresh (ObjectSetCnt* counters, QVLEffectParam& binding);
