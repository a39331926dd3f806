#pragma once

// How the memory manager dialog reports back to the command target
// (TarqonManageDialog::Listener). Kept apart from the dialog so that the
// command target's header does not carry the dialog's.
class TarqonManageDialogListener
{
public:
    virtual ~TarqonManageDialogListener() = default;
    // The manager has closed.
    virtual void manageDialogClosed() = 0;
    // Something the editor keeps about the unit must be read again: 0
    // preset names, 1 cab names, 2 full-resolution cab names, 3 the block
    // library, 4 NAM models.
    virtual void unitMemoryChanged (int kind) = 0;
};
