#include "platform/UserPrompts.h"

#include "platform/TickMark.h"

namespace
{
std::atomic<UserPrompts*> installedPrompts { nullptr };

juce::MessageBoxIconType toJuceIcon (UserPrompts::Icon icon)
{
    switch (icon)
    {
        case UserPrompts::Icon::info:     return juce::MessageBoxIconType::InfoIcon;
        case UserPrompts::Icon::warning:  return juce::MessageBoxIconType::WarningIcon;
        case UserPrompts::Icon::question: return juce::MessageBoxIconType::QuestionIcon;
        case UserPrompts::Icon::none:     break;
    }
    return juce::MessageBoxIconType::NoIcon;
}

DesktopUserPrompts& desktopPrompts()
{
    static DesktopUserPrompts desktop;
    return desktop;
}

// The desktop's messages answer the layers without windows whenever the
// program has the desktop's prompts (this file is part of it).
const bool desktopMessagesRegistered = (UserMessages::setDesktopDefault (&desktopPrompts()), true);
}

UserPrompts& UserPrompts::getInstalled() noexcept
{
    if (auto* p = installedPrompts.load())
        return *p;
    return desktopPrompts();
}

void UserPrompts::setInstance (UserPrompts* prompts) noexcept
{
    // The front is no prompts of its own: installing it restores the
    // desktop's.
    if (prompts == &get())
        prompts = nullptr;
    installedPrompts.store (prompts);
    UserMessages::setInstance (prompts);
}

//==============================================================================
// The places and the binding front.

namespace
{
// Places are opened and prompts shown on one thread; a prompt of another
// thread is in none of this thread's places.
thread_local std::vector<std::shared_ptr<PromptPlaceBinding>> openPlaces;

void ignoreUnbound (const juce::String&) {}
std::atomic<UserPrompts::UnboundReporter> unboundReporter { &ignoreUnbound };

std::shared_ptr<PromptPlaceBinding> noUnitKnown (const juce::String&) { return nullptr; }
std::atomic<UserPrompts::UnplacedMaker> unplacedMaker { &noUnitKnown };

// The place a prompt opening now is bound to; a prompt without one is
// reported (what it is, described only then) and takes the place the
// installed maker gives it (none at all while a unit is there).
std::shared_ptr<PromptPlaceBinding> placeOfPrompt (const std::function<juce::String()>& prompt)
{
    auto place = UserPrompts::currentPlace();
    if (place != nullptr)
        return place;
    const auto described = prompt();
    unboundReporter.load() (described);
    return unplacedMaker.load() (described);
}

std::shared_ptr<PromptPlaceBinding> placeOfPrompt (const juce::String& prompt)
{
    return placeOfPrompt ([&prompt] { return prompt; });
}

// True when an answer that would act may: its place still holds. Otherwise
// the user is told (once for the place) and the caller gives the cancelling
// answer.
bool answerMayAct (const std::shared_ptr<PromptPlaceBinding>& place)
{
    if (place == nullptr || place->holds())
        return true;
    place->tellOnce();
    return false;
}

// A menu named by its first items, for the report of one opened unbound.
juce::String describeMenu (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next() && texts.size() < 4;)
        if (it.getItem().text.isNotEmpty())
            texts.add ("\"" + it.getItem().text + "\"");
    return "menu (" + texts.joinIntoString (", ") + ")";
}

class BindingFront final : public UserPrompts
{
public:
    static UserPrompts& to() { return UserPrompts::getInstalled(); }

    void showMessage (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override
    {
        to().showMessage (i, t, x, b);
    }
    void showMessageAsync (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override
    {
        to().showMessageAsync (i, t, x, b);
    }
    void showStyledMessage (Icon i, const juce::String& t, const juce::String& x, const AlertStyler& s) override
    {
        to().showStyledMessage (i, t, x, s);
    }
    bool askOkCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& a,
                      const juce::String& b) override
    {
        const auto place = placeOfPrompt ("question \"" + x + "\"");
        return to().askOkCancel (i, t, x, a, b) && answerMayAct (place);
    }
    int askYesNoCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& a,
                        const juce::String& b, const juce::String& c) override
    {
        const auto place = placeOfPrompt ("question \"" + x + "\"");
        const int answer = to().askYesNoCancel (i, t, x, a, b, c);
        return answer != 0 && answerMayAct (place) ? answer : 0;
    }
    bool askOkCancelWithCheckBox (Icon i, const juce::String& t, const juce::String& x, const juce::String& c,
                                  bool& checked, const AlertStyler& s) override
    {
        const auto place = placeOfPrompt ("question \"" + x + "\"");
        return to().askOkCancelWithCheckBox (i, t, x, c, checked, s) && answerMayAct (place);
    }
    juce::File chooseFileToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override
    {
        return chosen (t, [&] { return to().chooseFileToOpen (t, f, p); });
    }
    juce::Array<juce::File> chooseFilesToOpen (const juce::String& t, const juce::File& f, const juce::String& p) override
    {
        const auto place = placeOfPrompt ("chooser \"" + t + "\"");
        auto files = to().chooseFilesToOpen (t, f, p);
        return files.isEmpty() || answerMayAct (place) ? files : juce::Array<juce::File>();
    }
    juce::File chooseFileToSave (const juce::String& t, const juce::File& f, const juce::String& p) override
    {
        return chosen (t, [&] { return to().chooseFileToSave (t, f, p); });
    }
    juce::File chooseFileToSaveWithoutOverwriteWarning (const juce::String& t, const juce::File& f,
                                                        const juce::String& p) override
    {
        return chosen (t, [&] { return to().chooseFileToSaveWithoutOverwriteWarning (t, f, p); });
    }
    juce::File chooseFolder (const juce::String& t, const juce::File& f) override
    {
        return chosen (t, [&] { return to().chooseFolder (t, f); });
    }
    void chooseFileToSaveAsync (const juce::String& t, const juce::File& f, const juce::String& p,
                                FileCallback callback) override
    {
        auto place = placeOfPrompt ("chooser \"" + t + "\"");
        to().chooseFileToSaveAsync (t, f, p, [place, callback = std::move (callback)] (const juce::File& file) {
            if (callback)
                callback (file == juce::File() || answerMayAct (place) ? file : juce::File());
        });
    }
    int showMenu (const juce::PopupMenu& m, const juce::PopupMenu::Options& o) override
    {
        const auto place = placeOfPrompt ([&m] { return describeMenu (m); });
        const int item = to().showMenu (m, o);
        return item != 0 && answerMayAct (place) ? item : 0;
    }
    void showMenuAsync (const juce::PopupMenu& m, const juce::PopupMenu::Options& o, MenuCallback callback) override
    {
        auto place = placeOfPrompt ([&m] { return describeMenu (m); });
        to().showMenuAsync (m, o, [place, callback = std::move (callback)] (int item) {
            if (callback)
                callback (item != 0 && answerMayAct (place) ? item : 0);
        });
    }

private:
    template <typename Ask>
    static juce::File chosen (const juce::String& title, Ask&& ask)
    {
        const auto place = placeOfPrompt ("chooser \"" + title + "\"");
        const juce::File file = ask();
        return file == juce::File() || answerMayAct (place) ? file : juce::File();
    }
};
}

UserPrompts& UserPrompts::get() noexcept
{
    static BindingFront front;
    return front;
}

UserPrompts::PlaceScope::PlaceScope (std::shared_ptr<PromptPlaceBinding> place) : binding (std::move (place))
{
    openPlaces.push_back (binding);
}

UserPrompts::PlaceScope::~PlaceScope()
{
    // Scopes end in the reverse order of their opening.
    for (auto it = openPlaces.rbegin(); it != openPlaces.rend(); ++it)
        if (*it == binding)
        {
            openPlaces.erase (std::next (it).base());
            break;
        }
}

std::shared_ptr<PromptPlaceBinding> UserPrompts::currentPlace()
{
    return openPlaces.empty() ? nullptr : openPlaces.back();
}

UserPrompts::UnboundReporter UserPrompts::setUnboundReporter (UnboundReporter reporter) noexcept
{
    return unboundReporter.exchange (reporter != nullptr ? reporter : &ignoreUnbound);
}

UserPrompts::UnplacedMaker UserPrompts::setUnplacedMaker (UnplacedMaker maker) noexcept
{
    return unplacedMaker.exchange (maker != nullptr ? maker : &noUnitKnown);
}

std::shared_ptr<PromptPlaceBinding> UserPrompts::makeUnplaced (const juce::String& prompt)
{
    return unplacedMaker.load() (prompt);
}

//==============================================================================
void DesktopUserPrompts::showMessage (Icon icon, const juce::String& title, const juce::String& text, const juce::String& button)
{
    tickmark::checkPrompt ("message \"" + text + "\"");
    juce::AlertWindow::showMessageBox (toJuceIcon (icon), title, text, button);
}

void DesktopUserPrompts::showMessageAsync (Icon icon, const juce::String& title, const juce::String& text, const juce::String& button)
{
    juce::AlertWindow::showMessageBoxAsync (toJuceIcon (icon), title, text, button);
}

bool DesktopUserPrompts::askOkCancel (Icon icon, const juce::String& title, const juce::String& text,
                                      const juce::String& okText, const juce::String& cancelText)
{
    tickmark::checkPrompt ("question \"" + text + "\"");
    return juce::AlertWindow::showOkCancelBox (toJuceIcon (icon), title, text, okText, cancelText, nullptr, nullptr);
}

int DesktopUserPrompts::askYesNoCancel (Icon icon, const juce::String& title, const juce::String& text,
                                        const juce::String& yesText, const juce::String& noText, const juce::String& cancelText)
{
    tickmark::checkPrompt ("question \"" + text + "\"");
    return juce::AlertWindow::showYesNoCancelBox (toJuceIcon (icon), title, text, yesText, noText, cancelText, nullptr, nullptr);
}

juce::File DesktopUserPrompts::chooseFileToOpen (const juce::String& title, const juce::File& initial, const juce::String& patterns)
{
    tickmark::checkPrompt ("chooser \"" + title + "\"");
    juce::FileChooser chooser (title, initial, patterns);
    return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
}

juce::Array<juce::File> DesktopUserPrompts::chooseFilesToOpen (const juce::String& title, const juce::File& initial, const juce::String& patterns)
{
    tickmark::checkPrompt ("chooser \"" + title + "\"");
    juce::FileChooser chooser (title, initial, patterns);
    return chooser.browseForMultipleFilesToOpen() ? chooser.getResults() : juce::Array<juce::File>();
}

juce::File DesktopUserPrompts::chooseFileToSave (const juce::String& title, const juce::File& initial, const juce::String& patterns)
{
    tickmark::checkPrompt ("chooser \"" + title + "\"");
    juce::FileChooser chooser (title, initial, patterns);
    return chooser.browseForFileToSave (true) ? chooser.getResult() : juce::File();
}

juce::File DesktopUserPrompts::chooseFileToSaveWithoutOverwriteWarning (const juce::String& title, const juce::File& initial,
                                                                    const juce::String& patterns)
{
    tickmark::checkPrompt ("chooser \"" + title + "\"");
    juce::FileChooser chooser (title, initial, patterns);
    return chooser.browseForFileToSave (false) ? chooser.getResult() : juce::File();
}

juce::File UserPrompts::chooseFileToSaveWithoutOverwriteWarning (const juce::String& title, const juce::File& initial,
                                                                 const juce::String& patterns)
{
    return chooseFileToSave (title, initial, patterns);
}

juce::File DesktopUserPrompts::chooseFolder (const juce::String& title, const juce::File& initial)
{
    tickmark::checkPrompt ("chooser \"" + title + "\"");
    juce::FileChooser chooser (title, initial);
    return chooser.browseForDirectory() ? chooser.getResult() : juce::File();
}

void DesktopUserPrompts::chooseFileToSaveAsync (const juce::String& title, const juce::File& initial,
                                                const juce::String& patterns, FileCallback callback)
{
    // The chooser lives in its own callback's capture until that has run.
    auto chooser = std::make_shared<juce::FileChooser> (title, initial, patterns);
    const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::warnAboutOverwriting;
    chooser->launchAsync (flags, [chooser, callback = std::move (callback)] (const juce::FileChooser& fc) mutable {
        const auto results = fc.getResults();
        const auto chosen = results.isEmpty() || results.getFirst().getFullPathName().isEmpty() ? juce::File()
                                                                                                : results.getFirst();
        auto keep = std::move (chooser);
        if (callback)
            callback (chosen);
        juce::MessageManager::callAsync ([keep] {});
    });
}

void UserPrompts::chooseFileToSaveAsync (const juce::String& title, const juce::File& initial,
                                         const juce::String& patterns, FileCallback callback)
{
    // The answer is taken now and comes later: nothing waits here.
    const auto chosen = [&] {
        const tickmark::Unmarked answeredAtOnce;
        return chooseFileToSave (title, initial, patterns);
    }();
    juce::MessageManager::callAsync ([callback = std::move (callback), chosen] {
        if (callback)
            callback (chosen);
    });
}

void UserPrompts::postMessage (Icon icon, const juce::String& title, const juce::String& text)
{
    juce::MessageManager::callAsync ([icon, title, text] { get().showMessage (icon, title, text); });
}

int DesktopUserPrompts::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    tickmark::checkPrompt ("menu");
    juce::PopupMenu copy (menu);
    return copy.showMenu (options);
}

void DesktopUserPrompts::showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                        MenuCallback callback)
{
    juce::PopupMenu copy (menu);
    copy.showMenuAsync (options, [callback = std::move (callback)] (int result) {
        if (callback)
            callback (result);
    });
}

void UserPrompts::showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                 MenuCallback callback)
{
    // The answer is taken now and comes later: nothing waits here.
    const int result = [&] {
        const tickmark::Unmarked answeredAtOnce;
        return showMenu (menu, options);
    }();
    juce::MessageManager::callAsync ([callback = std::move (callback), result] {
        if (callback)
            callback (result);
    });
}

//==============================================================================
void ScriptedUserPrompts::record (Kind kind, Icon icon, const juce::String& title, const juce::String& text,
                                  const juce::File& initial)
{
    // A prompt that waits for its answer may not be opened inside a tick.
    if (kind != Kind::messageAsync)
        tickmark::checkPrompt ("prompt \"" + title + "\" \"" + text + "\"");

    std::function<void()> action;
    {
        const juce::ScopedLock sl (lock);
        shown.push_back ({ kind, icon, title, text, initial });
        // Only a prompt that waits for its answer lets other things run.
        if (kind != Kind::messageAsync)
            std::swap (action, whileNextShown);
    }
    if (action)
        action();
}

void ScriptedUserPrompts::runWhileNextShown (std::function<void()> action)
{
    const juce::ScopedLock sl (lock);
    whileNextShown = std::move (action);
}

bool ScriptedUserPrompts::takeAnswer (Answer& out)
{
    const juce::ScopedLock sl (lock);
    if (answers.empty())
        return false;
    out = answers.front();
    answers.pop_front();
    return true;
}

void ScriptedUserPrompts::answerOkCancel (bool ok)          { const juce::ScopedLock sl (lock); answers.push_back ({ ok ? 1 : 0, {} }); }
void ScriptedUserPrompts::answerYesNoCancel (int answer)    { const juce::ScopedLock sl (lock); answers.push_back ({ answer, {} }); }
void ScriptedUserPrompts::answerMenu (int itemId)           { const juce::ScopedLock sl (lock); answers.push_back ({ itemId, {} }); }
void ScriptedUserPrompts::answerFile (const juce::File& f)  { const juce::ScopedLock sl (lock); answers.push_back ({ 0, { f } }); }
void ScriptedUserPrompts::answerFiles (const juce::Array<juce::File>& files) { const juce::ScopedLock sl (lock); answers.push_back ({ 0, files }); }

std::vector<ScriptedUserPrompts::Shown> ScriptedUserPrompts::getShown() const
{
    const juce::ScopedLock sl (lock);
    return shown;
}

juce::StringArray ScriptedUserPrompts::getShownTexts() const
{
    const juce::ScopedLock sl (lock);
    juce::StringArray texts;
    for (const auto& s : shown)
        texts.add (s.text);
    return texts;
}

void ScriptedUserPrompts::clearShown()
{
    const juce::ScopedLock sl (lock);
    shown.clear();
}

int ScriptedUserPrompts::getNumPendingAnswers() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (answers.size());
}

void ScriptedUserPrompts::showMessage (Icon icon, const juce::String& title, const juce::String& text, const juce::String&)
{
    record (Kind::message, icon, title, text);
}

void ScriptedUserPrompts::showMessageAsync (Icon icon, const juce::String& title, const juce::String& text, const juce::String&)
{
    record (Kind::messageAsync, icon, title, text);
}

bool ScriptedUserPrompts::askOkCancel (Icon icon, const juce::String& title, const juce::String& text, const juce::String&, const juce::String&)
{
    record (Kind::okCancel, icon, title, text);
    Answer a;
    return takeAnswer (a) && a.number != 0;
}

int ScriptedUserPrompts::askYesNoCancel (Icon icon, const juce::String& title, const juce::String& text,
                                         const juce::String&, const juce::String&, const juce::String&)
{
    record (Kind::yesNoCancel, icon, title, text);
    Answer a;
    return takeAnswer (a) ? a.number : 0;
}

juce::File ScriptedUserPrompts::chooseFileToOpen (const juce::String& title, const juce::File& initial, const juce::String& patterns)
{
    record (Kind::openFile, Icon::none, title, patterns, initial);
    Answer a;
    return takeAnswer (a) && ! a.files.isEmpty() ? a.files.getFirst() : juce::File();
}

juce::Array<juce::File> ScriptedUserPrompts::chooseFilesToOpen (const juce::String& title, const juce::File& initial, const juce::String& patterns)
{
    record (Kind::openFiles, Icon::none, title, patterns, initial);
    Answer a;
    return takeAnswer (a) ? a.files : juce::Array<juce::File>();
}

juce::File ScriptedUserPrompts::chooseFileToSave (const juce::String& title, const juce::File& initial, const juce::String& patterns)
{
    record (Kind::saveFile, Icon::none, title, patterns, initial);
    Answer a;
    return takeAnswer (a) && ! a.files.isEmpty() ? a.files.getFirst() : juce::File();
}

juce::File ScriptedUserPrompts::chooseFolder (const juce::String& title, const juce::File& initial)
{
    record (Kind::folder, Icon::none, title, {}, initial);
    Answer a;
    return takeAnswer (a) && ! a.files.isEmpty() ? a.files.getFirst() : juce::File();
}

juce::PopupMenu ScriptedUserPrompts::getLastMenu() const
{
    const juce::ScopedLock sl (lock);
    return lastMenu;
}

juce::PopupMenu::Options ScriptedUserPrompts::getLastMenuOptions() const
{
    const juce::ScopedLock sl (lock);
    return lastMenuOptions;
}

int ScriptedUserPrompts::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    {
        const juce::ScopedLock sl (lock);
        lastMenu = menu;
        lastMenuOptions = options;
    }
    record (Kind::menu, Icon::none, {}, {});
    Answer a;
    return takeAnswer (a) ? a.number : 0;
}

//==============================================================================
// Questions with a check box, and dressed messages.

bool UserPrompts::askOkCancelWithCheckBox (Icon icon, const juce::String& title, const juce::String& text,
                                           const juce::String&, bool& checked, const AlertStyler&)
{
    checked = false;
    return askOkCancel (icon, title, text);
}

void UserPrompts::showStyledMessage (Icon icon, const juce::String& title, const juce::String& text, const AlertStyler&)
{
    showMessage (icon, title, text);
}

std::unique_ptr<juce::AlertWindow> UserPrompts::makeCheckBoxQuestion (Icon icon, const juce::String& title,
                                                                     const juce::String& text,
                                                                     const juce::String& checkText,
                                                                     std::unique_ptr<juce::ToggleButton>& checkBox)
{
    auto window = std::make_unique<juce::AlertWindow> (title, text, toJuceIcon (icon));
    checkBox = std::make_unique<juce::ToggleButton> (checkText);
    // The window writes a custom component's name above it: the box has its
    // text beside it already.
    checkBox->setName ({});
    checkBox->setSize (100, 24);
    window->addCustomComponent (checkBox.get());
    // Widened to its text in the window's look (again after a styler gives
    // the window another).
    checkBox->changeWidthToFitText();
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    return window;
}

std::unique_ptr<juce::AlertWindow> UserPrompts::makeMessageWindow (Icon icon, const juce::String& title,
                                                                  const juce::String& text)
{
    auto window = std::make_unique<juce::AlertWindow> (title, text, toJuceIcon (icon));
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    return window;
}

bool DesktopUserPrompts::askOkCancelWithCheckBox (Icon icon, const juce::String& title, const juce::String& text,
                                                  const juce::String& checkText, bool& checked,
                                                  const AlertStyler& styler)
{
    tickmark::checkPrompt ("question \"" + text + "\"");
    std::unique_ptr<juce::ToggleButton> checkBox;
    auto window = makeCheckBoxQuestion (icon, title, text, checkText, checkBox);
    if (styler)
        styler (*window);
    checkBox->changeWidthToFitText();
    // The window lays itself out again around the widened box.
    window->sendLookAndFeelChange();
    const auto result = window->runModalLoop();
    checked = checkBox->getToggleState();
    window->removeCustomComponent (0);
    return result == 1;
}

void DesktopUserPrompts::showStyledMessage (Icon icon, const juce::String& title, const juce::String& text,
                                            const AlertStyler& styler)
{
    tickmark::checkPrompt ("message \"" + text + "\"");
    auto window = makeMessageWindow (icon, title, text);
    if (styler)
        styler (*window);
    window->runModalLoop();
}

void ScriptedUserPrompts::answerCheckBox (bool checked)
{
    const juce::ScopedLock sl (lock);
    checkBoxStates.push_back (checked);
}

juce::StringArray ScriptedUserPrompts::getCheckBoxTexts() const
{
    const juce::ScopedLock sl (lock);
    return checkBoxTexts;
}

bool ScriptedUserPrompts::askOkCancelWithCheckBox (Icon icon, const juce::String& title, const juce::String& text,
                                                   const juce::String& checkText, bool& checked, const AlertStyler&)
{
    record (Kind::okCancelCheck, icon, title, text);
    {
        const juce::ScopedLock sl (lock);
        checkBoxTexts.add (checkText);
        checked = false;
        if (! checkBoxStates.empty())
        {
            checked = checkBoxStates.front();
            checkBoxStates.pop_front();
        }
    }
    Answer a;
    return takeAnswer (a) && a.number != 0;
}

void ScriptedUserPrompts::showStyledMessage (Icon icon, const juce::String& title, const juce::String& text,
                                             const AlertStyler&)
{
    record (Kind::styledMessage, icon, title, text);
}
