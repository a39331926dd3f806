#include "model/StateMachineWorkRecord.h"

void StateMachineWorkRecord::clear()
{
    id = -1;
    value = 0;
    entries.fill (Entry {});
    firstList.clear();
    secondList.clear();
}
