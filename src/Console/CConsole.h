#pragma once
// The developer console and the output channel of every console command. Each printed text is echoed to
// standard error and kept as output lines (split at line breaks, wrapped to the console width); F11 slides the
// console down over the top half of the screen, where the last fifteen lines, a prompt with the line being typed
// and a blinking cursor are drawn over everything but the cursor. The line takes the characters the window library
// reports typed (so every keyboard layout types what its keys show) that the game can draw. Return runs the typed
// line through the command interpreter, Up and Down walk the history of the last ten commands (kept in
// "last_commands.console" of the user directory and rewritten after every entered command), Tab completes command
// names, F5 to F8 run their scripts at any time.
//
// A singleton built on first use (CGame::Run builds it first); it builds the command interpreter. The console
// sits in the engine and cannot reach the game object: the game hooks it into the main loop (frame and key
// listener), tells it where the history file lives (SetHistoryFile) and hears through mOpenChanged when the
// console has slid fully down or fully up again, which pauses and resumes the game. Its two drawables are made
// at its first frame step, so a console that only prints (tools, tests) draws nothing. The engine's folders below
// it print and ask whether it is shown through Platform/IConsoleOutput, which it implements.

#include "Platform/IConsoleOutput.h"
#include "Platform/IFrameListener.h"
#include "Platform/IKeyListener.h"
#include "Utils/CSingleton.h"
#include "Utils/Delegate.h"
#include "Utils/TextFormat.h"

#include <deque>
#include <string>
#include <vector>

class CHudSprite;
class CHudStaticText;

class CConsole : public CSingleton<CConsole>, public IFrameListener, public IKeyListener, public IConsoleOutput
{
public:
    // Characters per output line.
    static constexpr unsigned WIDTH = 70;
    // Output lines shown above the prompt.
    static constexpr unsigned HEIGHT = 15;
    // History entries kept.
    static constexpr unsigned msCommandHistoryCount = 10;
    // Output lines kept: the fifteen shown and a good stretch before them for whoever reads them back (tests,
    // tools). A script or a save that prints without end (millions of refused lines) must not grow memory without
    // end; the oldest lines go first. A thousand lines of seventy characters are under 300 kB.
    static constexpr size_t OUTPUT_LINES_KEPT = 1000;
    // The longest formatted text of Printf, terminator included; longer results are cut.
    static constexpr size_t PRINTF_BUFFER_SIZE = TextFormat::PRINTED_BUFFER;
    // Characters of the input line shown after the prompt.
    static constexpr unsigned INPUT_SHOWN = WIDTH - 2;
    // The font size at 800 by 600, scaled with the configured resolution.
    static constexpr float BASE_CHAR_SIZE = 18.f;
    // Console heights slid per second: a whole slide takes a third of a second.
    static constexpr float SLIDE_SPEED = 3.f;
    static constexpr int BACKGROUND_Z = 4;
    static constexpr int TEXT_Z = 3;
    static constexpr const char* BACKGROUND_IMAGE = "data/GUI/console.png";
    static constexpr const char* HISTORY_FILE_NAME = "/last_commands.console";

    CConsole();
    ~CConsole() override;

    // Shutdown: removes the drawables and writes the history (an empty history leaves the file alone).
    void Cleanup() override;

    // Formats a wide printf format with its arguments and prints the result; an empty format prints nothing.
    // Text from data or the user goes in as an argument ("%ls"), never as the format.
    void Printf(const wchar_t* format, ...);
    void Print(const std::wstring& text) override;
    void Show(const std::wstring& text) override { Print(text); }

    // Removes every output line.
    void CleanScreen() { mOutputLines.clear(); }

    unsigned GetWidth() const { return WIDTH; }
    unsigned GetHeight() const { return HEIGHT; }
    bool GetVisible() const override { return mVisible; }
    // The shown state; the slide follows in the frame steps.
    void SetVisible(bool visible) { mVisible = visible; }

    // Adds a line as the newest entry unless it repeats the newest; keeps the last ten.
    void AddCommandToHistory(const std::wstring& line);
    // Up: the entry the walk stands on (the newest after a command is entered) replaces the input line, and the walk
    // steps toward the oldest, staying on it.
    void PrintBackHistory();
    // Down: the walk steps toward the newest, staying on it, and that entry replaces the input line; so Down after
    // two Ups shows the entry the second Up showed.
    void PrintForwardHistory();
    // Tab: completes the input line to the command names that begin with it, listing them when there are several.
    void ShowAvailableCommands();

    void FrameStarted(float dt) override;
    bool FramesDuringPause(EPauseVariant) override { return true; }
    void KeyPressed(const Platform::KeyEvent& key) override;
    void KeyReleased(const Platform::KeyEvent&) override {}
    // Appends the character to the input line while the console is shown, when the game can draw it.
    void TextEntered(unsigned character) override;

    // Loads the history from the file (replacing the present history) and writes it there from now on.
    void SetHistoryFile(const std::string& path);
    // Writes the history through a temporary file; false, with a message, when it could not.
    bool SaveHistory() const;

    // What the console shows: the last output lines, blank lines up to the prompt, the prompt, the input line's
    // tail and, when shown, the cursor.
    std::wstring BuildShownText(bool cursor) const;
    // The font size for a configured resolution.
    static unsigned CharSizeFor(float width, float height);

    const std::deque<std::wstring>& GetOutputLines() const { return mOutputLines; }
    const std::deque<std::wstring>& GetHistory() const { return mHistory; }
    const std::wstring& GetInputLine() const { return mInputLine; }
    void SetInputLine(const std::wstring& line) { mInputLine = line; }
    // The console's top edge in pixels: minus its height when fully up, 0 when fully down.
    float GetSlidePosition() const { return mSlide; }
    bool IsFullyDown() const { return mFullyDown; }
    CHudStaticText* GetTextDrawable() const { return mText; }

    // Told true when the console has slid fully down, false when it has slid fully up again.
    CDelegate<void(bool)> mOpenChanged;

protected:
    bool mVisible = false;

private:
    // Makes the background and the text at the first frame step.
    void CreateDrawables();
    // The background's picture, decoded when the console first slides into view.
    void LoadBackground();
    void EnterInputLine();

    unsigned mCharSize = 0;
    CHudSprite* mBackground = nullptr;
    CHudStaticText* mText = nullptr;
    bool mDrawablesMade = false;
    bool mBackgroundLoaded = false;
    std::wstring mInputLine;
    // The last OUTPUT_LINES_KEPT lines printed since the start or the last CleanScreen, oldest first.
    std::deque<std::wstring> mOutputLines;
    // Oldest first.
    std::deque<std::wstring> mHistory;
    // The entry Up shows next and Down moves from; the newest once a command is entered.
    size_t mHistoryPosition = 0;
    std::string mHistoryFile;
    float mSlide = 0.f;
    bool mSlideStarted = false;
    bool mFullyDown = false;
    // Frame time summed since the start; drives the cursor's blink.
    float mBlinkTime = 0.f;
};
