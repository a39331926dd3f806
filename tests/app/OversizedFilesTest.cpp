// Every import path (each file chooser, drop target and folder scan that
// reads a file from outside) and every file of the program's own, offered a
// 4 GiB file, refuses it unread: the user is told the limit, the process's
// address space does not grow, and nothing goes to the unit. The tables are
// checked against the sources: every source that reads a file whole through
// the bounded read is driven by a row here, or named with the suite that
// drives it.

#include "ConnectedUnitFixture.h"

#include "base/XmlPropertiesFile.h"
#include "editor/GlobalScaleFiles.h"
#include "footctl/PkLayoutFile.h"
#include "irnam/ir/IrConverter.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamSysExMessages.h"
#include "library/BlockLibraryManager.h"
#include "library/BrowserWorkerThread.h"
#include "manager/TarqonManageDialog.h"
#include "model/K3EffectManager.h"
#include "modelsvc/client/TokenStore.h"
#include "perform/SongSetListDlg.h"
#include "support/UnitEnvelopes.h"

#include <regex>
#include <set>

namespace apptest::oversizedfilestest
{
namespace
{
constexpr juce::int64 fourGiB = (juce::int64) 4 * 1024 * 1024 * 1024;

// One path into the program for a file from outside: the sources whose read
// it drives, the file's name, and what the user is told (empty when nothing).
struct ImportPath
{
    const char* name;
    const char* fileName;
    std::vector<const char*> sources;
    std::function<juce::String (const juce::File&)> offer;
};

// Sources that read whole files through the bounded read and are driven by
// another suite (with the suite named), or hold the read itself.
const std::set<std::string> drivenElsewhere = {
    "src/platform/BoundedFileRead.cpp",              // the read itself: BoundedFileReadTest
    "src/base/XmlText.cpp",                          // parseXmlFile: XmlFileTest
    "src/irnam/nam/NamModelDropdown.cpp",            // NamModelDropdownTest, the same NAM limit
    "src/library/BrowserListComponent.cpp",          // BrowserListTest.ANamFileFarLargerThanAnyModelDroppedAlone...
    "src/updater/dialog/QuorvelBotDialog.cpp",       // UpdaterFilesTest.AFileFarLargerThanAnyTheUnitTakes...
    "src/skin/SkinManager.cpp",                      // a skin document on disk: no command opens one
    "src/platform/Folders.cpp",                      // the desktop's folder list, read at start-up
    "src/platform/ProcessFigures.cpp",               // the system's records of the process
    "src/base/GlobalConfiguration.cpp",              // colour assignments: as the settings below
    "sim/SimModelService.cpp",                       // the simulated service's own token file
    "src/base/XmlPropertiesFile.cpp",                // OversizedOwnFiles below
    "src/model/EffectManagerCache.cpp",              // OversizedOwnFiles below
    "src/modelsvc/client/TokenStore.cpp",            // OversizedOwnFiles below
};

// The sources that call the bounded read.
std::set<std::string> boundedReaders()
{
    static const std::regex call (R"(\b(readFileWithin|readTextFileWithin|openZipFileWithin|parseXmlFile|readNamModelFile)\s*\()"
                                  R"(|\binfo\.loadFile\s*\(|\bsyx\.loadFile\s*\()");
    std::set<std::string> found;
    const juce::File sourceRoot (TARQON_SOURCE_DIR);
    for (const auto* folder : { "src", "sim" })
        for (const auto& entry : juce::RangedDirectoryIterator (sourceRoot.getChildFile (folder), true, "*.cpp",
                                                                juce::File::findFiles))
        {
            const auto text = entry.getFile().loadFileAsString().toStdString();
            if (std::regex_search (text, call))
                found.insert (entry.getFile().getRelativePathFrom (sourceRoot).toStdString());
        }
    return found;
}

class OversizedFilesTest : public ConnectedUnitFixture
{
protected:
    // The text of the last prompt shown since the row began, once one shows.
    juce::String lastShownText()
    {
        testsupport::pumpUntil ([&] { return ! prompts.getShown().empty(); }, 2000);
        const auto shown = prompts.getShown();
        return shown.empty() ? juce::String() : shown.back().text;
    }

    // Frames that carry data to the unit: parameter sets and anything larger
    // than a request (dumps, cabinets, models).
    int writesReceived() const
    {
        int count = (int) testsupport::envelopesReceived (*unit, testsupport::isParameterSet).size();
        for (const auto& entry : unit->getLog())
            if (entry.frame.getRawDataSize() > 64)
                ++count;
        return count;
    }

    std::vector<ImportPath> importPaths()
    {
        auto* content = window().getContent();
        return {
            { "Open or drop a SysEx file", "preset.syx",
              { "src/app/Tier3CommandTargetFiles.cpp", "src/device/link/SyxFileInfo.cpp" },
              [this] (const juce::File& f) { target().openFile (f.getFullPathName(), false); return lastShownText(); } },
            { "Open or drop a preset bundle", "preset.qvlBundle", { "src/library/PresetBundle.cpp" },
              [this] (const juce::File& f) { target().openFile (f.getFullPathName(), false); return lastShownText(); } },
            { "Drop a parameter import script on the strip", "script.xml",
              { "src/editor/ParameterImportScript.cpp" },
              [this] (const juce::File& f) { target().openFile (f.getFullPathName(), false); return lastShownText(); } },
            { "SysEx file information", "info.syx", {},
              [this] (const juce::File& f) {
                  prompts.answerFile (f);
                  target().performFromMenu (1316);
                  testsupport::pumpUntil ([&] { return prompts.getShown().size() >= 2; }, 2000);
                  return prompts.getShown().back().text;
              } },
            { "Drop a file on a grid block", "block.blk", { "src/library/BlockData.cpp" },
              [this, content] (const juce::File& f) {
                  auto* cell = content->getGrid()->getCell (0, 0);
                  if (cell == nullptr)
                      return juce::String ("no grid cell");
                  cell->filesDropped ({ f.getFullPathName() }, 0, 0);
                  return lastShownText();
              } },
            { "Import Songs", "songs.qvl-songs", { "src/perform/SongSetListDlgFiles.cpp" },
              [this, content] (const juce::File& f) {
                  prompts.answerFile (f);
                  content->getSongSetListDlg()->importSongs();
                  return lastShownText();
              } },
            { "Import Setlists", "lists.qvl-setlist", {},
              [this, content] (const juce::File& f) {
                  prompts.answerFile (f);
                  content->getSongSetListDlg()->importSetLists();
                  return lastShownText();
              } },
            // The page's own chooser, open on a shown layout:
            // PkSwitchEditingTest.ALayoutFileFarLargerThanAnyIsRefusedUnread.
            { "Import Layout", "layout.xml", { "src/footctl/PkLayoutFile.cpp" },
              [] (const juce::File& f) {
                  juce::Array<PkLayoutData> layouts;
                  PkLayoutDeviceInfo fileDevice, unitDevice;
                  return readLayoutFile (f, layouts, fileDevice, unitDevice);
              } },
            // The page's own chooser, on the shown Scales page:
            // GlobalScalesPageTest.ImportFailuresShowTheirTextAndSendNothing.
            { "Import Global Scale", "scale.glblscale", { "src/editor/GlobalScaleFiles.cpp" },
              [] (const juce::File& f) {
                  juce::StringArray texts;
                  GlobalScaleFiles::DeviceIdentification device;
                  return GlobalScaleFiles::readFile (f, texts, device);
              } },
            { "Drop or choose a file on the memory manager", "bank.syx",
              { "src/manager/TarqonManageDialogImport.cpp" },
              [this, content] (const juce::File& f) {
                  juce::OwnedArray<BROWSER_DATA> entries;
                  content->getManageDialog()->readDroppedFile (f.getFullPathName(), false, entries);
                  return lastShownText();
              } },
            { "Convert a cab IR file", "cab.ir", { "src/irnam/ir/IrConverter.cpp" },
              [] (const juce::File& f) {
                  IrConverter converter;
                  converter.setFileList (f.getFullPathName());
                  ConvertedIr item;
                  converter.convertFile (item);
                  return item.errorCode == ConvertedIr::errorFileTooLarge ? IrConverter::tooLargeText (f) : juce::String();
              } },
            { "Send a NAM model file", "model.nam",
              { "src/irnam/nam/NamSysExMessages.cpp", "src/irnam/nam/NamModelConverter.cpp" },
              [] (const juce::File& f) {
                  juce::MemoryBlock out;
                  int code = 0;
                  namFileToSysEx (f.getFullPathName(), 0, 16, out, &code);
                  return code == NamConversion::fileTooLarge ? namFileTooLargeMessage (f) : juce::String();
              } },
            { "Scan a folder in the library browser", "folder/cab.ir", { "src/library/BrowserWorkerThread.cpp" },
              [] (const juce::File& f) {
                  BrowserWorkerThread worker;
                  worker.setListKind (BrowserWorkerThread::userCabList);
                  worker.setScanRequest ({ f.getParentDirectory().getFullPathName() }, true, true);
                  worker.startThread();
                  EXPECT_TRUE (worker.waitForThreadToExit (60000));
                  return worker.takeRefusals().joinIntoString ("|");
              } },
        };
    }
};
} // namespace

TEST_F (OversizedFilesTest, EveryImportPathRefusesAFourGigabyteFileUnread)
{
    connectIdle();
    waitIdle();
    const auto writesBefore = writesReceived();
    std::set<std::string> driven;

    for (const auto& path : importPaths())
    {
        SCOPED_TRACE (path.name);
        driven.insert (path.sources.begin(), path.sources.end());
        const testsupport::ScopedSparseFile huge (path.fileName, fourGiB);
        const auto fileName = huge.getFile().getFileName();
        prompts.clearShown();

        const auto peakBefore = testsupport::peakAddressSpaceKiB();
        const auto told = path.offer (huge.getFile());
        const auto peakAfter = testsupport::peakAddressSpaceKiB();

        EXPECT_TRUE (std::regex_search (told.toStdString(),
                                        std::regex ("The file " + std::regex_replace (fileName.toStdString(), std::regex (R"([.])"), R"(\.)")
                                                    + R"( is larger than [0-9]+ MB, larger than any [^.]+\. It was not read\.)")))
            << told;
        ASSERT_GT (peakBefore, 0);
        EXPECT_LT (peakAfter - peakBefore, 64 * 1024) << "the address space grew by " << (peakAfter - peakBefore) << " KiB";
    }
    runTicks (5);
    EXPECT_EQ (writesReceived(), writesBefore) << "nothing is written to the unit";

    // Every source that reads a file whole is driven here or named with the
    // suite that drives it.
    const auto readers = boundedReaders();
    for (const auto& source : readers)
        if (driven.count (source) == 0 && drivenElsewhere.count (source) == 0)
            ADD_FAILURE() << source << " reads a file whole but no import path of this table drives it";
    for (const auto& source : drivenElsewhere)
        EXPECT_EQ (readers.count (source), 1u) << source << " no longer reads a file whole: take it off the list";
}

// The program's own files, damaged or replaced by a 4 GiB file: each is
// refused unread and the program goes on as without the file.
TEST (OversizedOwnFiles, SettingsCachesAndTokensOfFourGigabytesAreNotRead)
{
    testsupport::TempHome home;
    const testsupport::ScopedSparseFile huge ("own.settings", fourGiB);
    const auto peakBefore = testsupport::peakAddressSpaceKiB();

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.doNotSave = true;
    const XmlPropertiesFile settings (huge.getFile(), options);
    EXPECT_FALSE (settings.isValidFile()) << "an unreadable settings file is set aside by its owner";

    const auto cacheFolder = huge.getFile().getParentDirectory();
    const auto cache = cacheFolder.getChildFile (EffectManager::getDefinitionCacheFileName (16, 1, 0));
    testsupport::makeSparseFile (cache, fourGiB);
    K3EffectManager definitions;
    EXPECT_FALSE (definitions.loadDefinitionCache (cacheFolder, 16, 1, 0)) << "the definitions are read from the unit instead";

    const auto tokens = testsupport::makeSparseFile (cacheFolder.getChildFile ("tokens.xml"), fourGiB);
    const t3k::TokenStore store (tokens);
    EXPECT_TRUE (store.load().accessToken.isEmpty());

    ASSERT_GT (peakBefore, 0);
    EXPECT_LT (testsupport::peakAddressSpaceKiB() - peakBefore, 64 * 1024);
}
} // namespace apptest::oversizedfilestest
