#pragma once

#include "widgets/PickerWindow.h"
#include "widgets/QvlScrollableListCtrl.h"

// The picker's list control. Cells cannot be dragged out of a picker: the
// first attempt to drag after a press reports eventDragAttempt, so that the
// picker can say so, and no drag starts. Files dropped on a cell report the
// same code (the list's own code for them).
class PickerWindow::PickerList final : public QvlScrollableListCtrl
{
public:
    static constexpr int eventDragAttempt = eventFilesOnCell;

    using QvlScrollableListCtrl::QvlScrollableListCtrl;

    void cellMouseDown (ScrollableListCell* cell, bool onIcon) override
    {
        dragReported = false;
        QvlScrollableListCtrl::cellMouseDown (cell, onIcon);
    }

    bool beginDrag() override
    {
        if (! dragReported)
        {
            dragReported = true;
            sendEvent (eventDragAttempt);
        }
        return false;
    }

private:
    bool dragReported = false;
};
