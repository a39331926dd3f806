#pragma once

#include "irnam/nam/NamModelRecord.h"

#include <juce_core/juce_core.h>

// The information record of one NAM model slot as the unit reports it:
// seven 32-byte texts, a further 32 bytes, four numbers (NaN: absent).
using NamModelInfo = QVL_NAM::NAM_METADATA;

// The empty record: 256 zero bytes followed by four NaN numbers.
NamModelInfo makeEmptyNamModelInfo() noexcept;

// The model name at the start of a record as the unit sent it: up to its
// first 0 byte, at most 32 bytes, decoded as UTF-8 with bad bytes replaced.
juce::String getNamModelName (const NamModelInfo& info);

namespace QVL_NAM
{
// What the NAM code of the editor (installer, chooser, the NAM Player page)
// needs of the connected unit: whether and how many models it takes, the
// installed models, sending model data (installing into a slot or
// auditioning in the scratch location) and following the transfer. The
// device manager implements it.
class NamDevice
{
public:
    virtual ~NamDevice() = default;

    virtual bool isConnected() = 0;
    virtual bool supportsNamModels() = 0;
    virtual int getNamModelSlotCount() = 0;
    virtual int getModelId() = 0;
    virtual void getNamModelList (juce::Array<NamModelInfo>& out) = 0;
    // index = list size reads the scratch model while one is known.
    virtual bool getNamModelInfo (int index, NamModelInfo& out) = 0;
    virtual bool downloadSysEx (const juce::MemoryBlock& sysEx) = 0;
    virtual bool refreshNamModels() = 0;
    virtual bool isDownloading() = 0;
    // Whether the last "Download" operation ended completed: false while one
    // runs, after one failed or was aborted, and before the first.
    virtual bool lastDownloadCompleted() = 0;
    // Why the last "Download" did not complete, as the user reads it ("the
    // unit refused it", "the unit did not answer", "no unit is connected").
    virtual juce::String lastDownloadFailure() = 0;
    // 0.0 to 1.0.
    virtual double getDownloadProgress() = 0;
    virtual void setGlobalTransferFlag (bool on) = 0;
    virtual bool hasNamScratchpad (int* unused) = 0;
    virtual bool auditionNamModelRecord (const NamModelRecord& model, int* scratchpadArgument, int unused) = 0;
    virtual bool auditionNamFile (const juce::String& path, int* conversionError, int unused) = 0;
    virtual bool auditionNamSysEx (const juce::MemoryBlock& dump, int* scratchpadArgument, int unused) = 0;
    virtual bool setAuditionModelInfo (const NamModelInfo& info) = 0;
};
}
