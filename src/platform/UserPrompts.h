#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/UserMessages.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// The place a question, chooser or menu is opened for, as its owner tells
// it (controls/UnitPlace.h opens these for the unit's place): whether it
// still holds when the answer comes, and the one message that tells of an
// answer dropped because it does not. A place without a test binds nothing
// of the unit (the answer acts on a file or a setting only). Message thread.
class PromptPlaceBinding
{
public:
    PromptPlaceBinding (std::function<bool()> holdsTest, std::function<void()> tellDropped)
        : test (std::move (holdsTest)), tell (std::move (tellDropped))
    {
    }

    bool holds() const { return test == nullptr || test(); }
    // Tells of a dropped answer, once for the place.
    void tellOnce()
    {
        if (told)
            return;
        told = true;
        if (tell)
            tell();
    }
    bool hasTold() const noexcept { return told; }
    // The message of a dropped answer, given by the place's owner.
    void setTell (std::function<void()> tellDropped) { tell = std::move (tellDropped); }

    // The place of a prompt that opened with no place of its own while a
    // unit was there: it never holds, so the prompt delivers nothing, and
    // it tells once, naming the prompt.
    static std::shared_ptr<PromptPlaceBinding> none (std::function<void()> tellDropped)
    {
        auto place = std::make_shared<PromptPlaceBinding> ([] { return false; }, std::move (tellDropped));
        place->placeless = true;
        return place;
    }
    bool isNone() const noexcept { return placeless; }

private:
    std::function<bool()> test;
    std::function<void()> tell;
    bool told = false;
    bool placeless = false;
};

// Everything that blocks on a person: message boxes, questions, file and
// folder choosers and popup menus. Production code asks through this class so
// that tests can script the answers and read every text shown. The message
// boxes and questions are those of UserMessages, which the layers without
// windows ask.
//
// Every question, chooser and menu is bound to a place: get() hands out the
// binding front, which takes the innermost PlaceScope open when the prompt
// opens and, when its answer would act (OK, Yes or No, a file, a menu item)
// but the place no longer holds, gives the cancelling answer instead and
// tells the user once. A prompt opened without a place is reported (see
// setUnboundReporter); the tests fail it while a unit is connected.
class UserPrompts : public UserMessages
{
public:
    // The place of the prompts opened while it lives (the innermost of
    // nested scopes counts). Opened by the prompt's owner before it shows a
    // question, chooser or menu; an asynchronous prompt keeps the place it
    // was opened with until its answer comes.
    class PlaceScope
    {
    public:
        explicit PlaceScope (std::shared_ptr<PromptPlaceBinding> place);
        ~PlaceScope();
        PlaceScope (const PlaceScope&) = delete;
        PlaceScope& operator= (const PlaceScope&) = delete;

    private:
        std::shared_ptr<PromptPlaceBinding> binding;
    };
    // The innermost place open on the calling thread (nullptr: none).
    static std::shared_ptr<PromptPlaceBinding> currentPlace();

    // What is done with a question, chooser or menu opened without a place:
    // what the prompt was. The default does nothing (a prompt offline needs
    // none, and this layer cannot tell); the tests install one that fails
    // the running test while a unit is connected. Returns the previous one.
    using UnboundReporter = void (*) (const juce::String& prompt);
    static UnboundReporter setUnboundReporter (UnboundReporter reporter) noexcept;

    // The place given to a question, chooser or menu opened without one:
    // the layers that know of the unit install a maker that, while a unit
    // is there, gives PromptPlaceBinding::none (the prompt fails closed:
    // it delivers nothing and tells once, naming the prompt). Without one
    // installed (or when it gives nullptr: no unit there), the prompt acts
    // on no unit and its answer goes on. Returns the previous maker.
    using UnplacedMaker = std::shared_ptr<PromptPlaceBinding> (*) (const juce::String& prompt);
    static UnplacedMaker setUnplacedMaker (UnplacedMaker maker) noexcept;
    // What the installed maker gives a prompt opened now without a place.
    static std::shared_ptr<PromptPlaceBinding> makeUnplaced (const juce::String& prompt);

    // File choosers: an empty result (or juce::File()) when cancelled.
    virtual juce::File chooseFileToOpen (const juce::String& title, const juce::File& initial, const juce::String& patterns) = 0;
    virtual juce::Array<juce::File> chooseFilesToOpen (const juce::String& title, const juce::File& initial, const juce::String& patterns) = 0;
    virtual juce::File chooseFileToSave (const juce::String& title, const juce::File& initial, const juce::String& patterns) = 0;
    virtual juce::File chooseFolder (const juce::String& title, const juce::File& initial) = 0;
    // Asks for a file to save to without the chooser's own overwrite warning,
    // for callers that complete the name and then ask themselves (see
    // exportfile::chooseFileToExport). Prompts without a chooser of their own
    // answer as chooseFileToSave.
    virtual juce::File chooseFileToSaveWithoutOverwriteWarning (const juce::String& title, const juce::File& initial,
                                                                const juce::String& patterns);

    // Asks for a file to save to without waiting: the chosen file (an empty
    // juce::File when cancelled) comes to the callback later, through the
    // message queue, never inside this call. The desktop's chooser warns
    // before an existing file is overwritten. Prompts without a chooser of
    // their own take the answer of chooseFileToSave and post it.
    using FileCallback = std::function<void (const juce::File& chosen)>;
    virtual void chooseFileToSaveAsync (const juce::String& title, const juce::File& initial,
                                        const juce::String& patterns, FileCallback callback);

    // Shows a popup menu and returns the chosen item's id, 0 when dismissed.
    virtual int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) = 0;

    // Shows a popup menu without waiting for it; the chosen item's id (0 when
    // dismissed) comes to the callback later, through the message queue,
    // never inside this call. Prompts without a menu of their own take the
    // answer of showMenu and post it.
    using MenuCallback = std::function<void (int itemId)>;
    virtual void showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                MenuCallback callback);

    // Shows a modal message once the running callback has returned, never
    // inside this call: for code inside a tick (or a device event the tick
    // delivers), where a box that waits would stop every tick until it is
    // answered. The box is asked of the prompts installed when it shows.
    static void postMessage (Icon icon, const juce::String& title, const juce::String& text);

    // Dresses an alert window before it shows (its look-and-feel, the colours
    // of its confirming button).
    using AlertStyler = std::function<void (juce::AlertWindow&)>;

    // A modal OK/Cancel question with a check box under its text: true for
    // OK; checked receives the box's state whichever button ends it. Return
    // answers OK, Escape Cancel. Prompts without a check box of their own
    // ask askOkCancel and leave the box off.
    virtual bool askOkCancelWithCheckBox (Icon icon, const juce::String& title, const juce::String& text,
                                          const juce::String& checkText, bool& checked, const AlertStyler& styler);
    // A modal message with one "OK" button (Return and Escape), dressed by
    // the styler. Prompts without it show showMessage.
    virtual void showStyledMessage (Icon icon, const juce::String& title, const juce::String& text,
                                    const AlertStyler& styler);

    // The windows the two above run: the check box is the window's custom
    // component, 100 by 24 pixels widened to fit its text; the buttons answer
    // 1 (OK) and 0 (Cancel).
    static std::unique_ptr<juce::AlertWindow> makeCheckBoxQuestion (Icon icon, const juce::String& title,
                                                                    const juce::String& text,
                                                                    const juce::String& checkText,
                                                                    std::unique_ptr<juce::ToggleButton>& checkBox);
    static std::unique_ptr<juce::AlertWindow> makeMessageWindow (Icon icon, const juce::String& title,
                                                                 const juce::String& text);

    // The binding front over the installed prompts (or the desktop's).
    static UserPrompts& get() noexcept;
    // The installed prompts themselves (the desktop's when none are).
    static UserPrompts& getInstalled() noexcept;
    // Installs prompts (not owned), as the messages too; nullptr restores the
    // desktop's.
    static void setInstance (UserPrompts* prompts) noexcept;
};

// The desktop's boxes, choosers and menus (JUCE, modal loops).
class DesktopUserPrompts final : public UserPrompts
{
public:
    void showMessage (Icon, const juce::String&, const juce::String&, const juce::String&) override;
    void showMessageAsync (Icon, const juce::String&, const juce::String&, const juce::String&) override;
    bool askOkCancel (Icon, const juce::String&, const juce::String&, const juce::String&, const juce::String&) override;
    int askYesNoCancel (Icon, const juce::String&, const juce::String&, const juce::String&, const juce::String&, const juce::String&) override;
    juce::File chooseFileToOpen (const juce::String&, const juce::File&, const juce::String&) override;
    juce::Array<juce::File> chooseFilesToOpen (const juce::String&, const juce::File&, const juce::String&) override;
    juce::File chooseFileToSave (const juce::String&, const juce::File&, const juce::String&) override;
    juce::File chooseFolder (const juce::String&, const juce::File&) override;
    juce::File chooseFileToSaveWithoutOverwriteWarning (const juce::String&, const juce::File&, const juce::String&) override;
    void chooseFileToSaveAsync (const juce::String&, const juce::File&, const juce::String&, FileCallback) override;
    int showMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&) override;
    void showMenuAsync (const juce::PopupMenu&, const juce::PopupMenu::Options&, MenuCallback) override;
    bool askOkCancelWithCheckBox (Icon, const juce::String&, const juce::String&, const juce::String&, bool&,
                                  const AlertStyler&) override;
    void showStyledMessage (Icon, const juce::String&, const juce::String&, const AlertStyler&) override;
};

// Test prompts: answers are queued in advance and taken in order; every
// prompt shown is recorded. An asynchronous menu is recorded at once and its
// queued answer comes through the message queue. A prompt with no queued answer takes the
// cancelling answer (Cancel, an empty file, menu id 0). A question with a
// check box takes its OK or Cancel from the answers and the box's state from
// its own queue (off when none is queued).
class ScriptedUserPrompts final : public UserPrompts
{
public:
    enum class Kind { message, messageAsync, okCancel, yesNoCancel, openFile, openFiles, saveFile, folder, menu,
                      okCancelCheck, styledMessage };

    struct Shown
    {
        Kind kind;
        Icon icon;
        juce::String title;
        juce::String text;     // for the choosers: their patterns
        juce::File initial;    // for the choosers: the folder or file they open at
    };

    // Queues the answer for the next question, chooser or menu.
    void answerOkCancel (bool ok);
    void answerYesNoCancel (int answer);
    void answerFile (const juce::File& file);
    void answerFiles (const juce::Array<juce::File>& files);
    void answerMenu (int itemId);
    // Queues the state the user leaves the next check box in.
    void answerCheckBox (bool checked);
    // Runs the action once, while the next modal prompt (a box that waits
    // for its answer, a chooser or a menu) is shown and before it is
    // answered: what a real modal loop lets happen meanwhile (timer ticks,
    // replies, other events).
    void runWhileNextShown (std::function<void()> action);

    std::vector<Shown> getShown() const;
    // Copies of the last menu shown and of its options (empty ones before
    // the first menu).
    juce::PopupMenu getLastMenu() const;
    juce::PopupMenu::Options getLastMenuOptions() const;
    // The texts of every prompt shown, in order.
    juce::StringArray getShownTexts() const;
    // The check-box texts of the questions with a check box, in order.
    juce::StringArray getCheckBoxTexts() const;
    void clearShown();
    int getNumPendingAnswers() const;

    void showMessage (Icon, const juce::String&, const juce::String&, const juce::String&) override;
    void showMessageAsync (Icon, const juce::String&, const juce::String&, const juce::String&) override;
    bool askOkCancel (Icon, const juce::String&, const juce::String&, const juce::String&, const juce::String&) override;
    int askYesNoCancel (Icon, const juce::String&, const juce::String&, const juce::String&, const juce::String&, const juce::String&) override;
    juce::File chooseFileToOpen (const juce::String&, const juce::File&, const juce::String&) override;
    juce::Array<juce::File> chooseFilesToOpen (const juce::String&, const juce::File&, const juce::String&) override;
    juce::File chooseFileToSave (const juce::String&, const juce::File&, const juce::String&) override;
    juce::File chooseFolder (const juce::String&, const juce::File&) override;
    int showMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&) override;
    bool askOkCancelWithCheckBox (Icon, const juce::String&, const juce::String&, const juce::String&, bool&,
                                  const AlertStyler&) override;
    void showStyledMessage (Icon, const juce::String&, const juce::String&, const AlertStyler&) override;

private:
    struct Answer
    {
        int number = 0;
        juce::Array<juce::File> files;
    };

    void record (Kind, Icon, const juce::String& title, const juce::String& text, const juce::File& initial = {});
    bool takeAnswer (Answer& out);

    mutable juce::CriticalSection lock;
    std::vector<Shown> shown;
    std::deque<Answer> answers;
    std::deque<bool> checkBoxStates;
    std::function<void()> whileNextShown;
    juce::StringArray checkBoxTexts;
    juce::PopupMenu lastMenu;
    juce::PopupMenu::Options lastMenuOptions;
};

// Installs prompts for the lifetime of the scope.
class ScopedUserPrompts
{
public:
    explicit ScopedUserPrompts (UserPrompts& prompts) noexcept { UserPrompts::setInstance (&prompts); }
    ~ScopedUserPrompts() { UserPrompts::setInstance (nullptr); }
    ScopedUserPrompts (const ScopedUserPrompts&) = delete;
    ScopedUserPrompts& operator= (const ScopedUserPrompts&) = delete;
};
