#pragma once
// Short texts for the player over the game: timed message lines near the top of the screen that rise and fade out
// one after another (level-ups, saved games, the console's "msg"), and small coloured texts that float up from an
// object in the world for about a second (damage and healing numbers). Each message is a text area under the GUI
// root, moved and faded every logic step and removed once faded.
//
// A singleton created on first use by whoever shows a message; a frame listener of the game object, so messages
// stand still while the game is paused. The game logic clears it when a game starts or is loaded. It owns the
// message records; the widget tree owns each text area until the message removes it.

#include "Platform/IFrameListener.h"
#include "Utils/CSingleton.h"
#include "Utils/Vector2.h"

#include <SFML/Graphics/Color.hpp>
#include <list>
#include <string>

namespace GUI {
class CTextArea;
}
class ITrackedBody;

class CMessageSystem : public CSingleton<CMessageSystem>, public IFrameListener
{
public:
    struct MS_Message
    {
        GUI::CTextArea* mArea = nullptr;
        // Remaining life; lost at mFade per second.
        float mLife = 0.f;
        // Upward speed in percent of the screen height per second.
        float mRise = 0.f;
        float mFade = 0.f;
        // Held at the top, or below the rows of the line before it: it rises no further for now.
        bool mStopped = false;
    };

    // Room of the formatting variants, terminator included; longer texts are cut.
    static constexpr size_t LINE_BUFFER = 2048;
    static constexpr size_t FLOATING_BUFFER = 255;

    CMessageSystem();
    ~CMessageSystem() override;

    void AddMessage(const wchar_t* text);
    // The same, unless a line equal to the text is still up or waiting: for the console's "msg", which a map's region
    // runs at every step a player stands in it, where each line would wait its turn behind the last, for minutes after
    // the player has gone.
    void AddMessageOnce(const wchar_t* text);
    // A message line in front of the menus too (message lines lie under the interface): what the player must read
    // on a menu, such as a save refused or a map that failed. Like every line it stands still while the game is
    // paused, as it is under a menu, until the game runs again or the messages are cleared.
    void AddNotice(const wchar_t* text);
    // The format is the caller's own; texts from data go in as arguments ("%ls"), never as the format.
    void AddMessagef(const wchar_t* format, ...);
    void AddMessageTo(const ITrackedBody* physical, sf::Color colour, const wchar_t* text);
    void AddMessageTof(const ITrackedBody* physical, sf::Color colour, const wchar_t* format, ...);
    void Clear();
    // Takes down every message line shown or waiting that reads exactly so; the lines below it rise on into its
    // place.
    void RemoveLines(const std::wstring& text);

    void ProcessMessages(std::list<MS_Message*>& messages, float step);
    // Takes the oldest lines shown away while all of them would take more rows than the top of the view holds
    // (the newest always stays), and moves the others up by the rows they took.
    void DropOldLines(float rowRise);
    // How many rows of lines fit between the top line and the talk bar on this window, at most MAX_SHOWN_ROWS.
    unsigned RowsAboveTalkBar(float rowRise) const;
    void FrameStarted(float step) override;
    // Lines stand still while the game is paused (under a dialog, a menu, the console, a load): the step that
    // follows neither moves nor ages them, and only makes room for a line shown meanwhile. The map editor runs with
    // the input suspended: there lines rise and fade as in play (AgeWhileEditing).
    bool FramesDuringPause(EPauseVariant variant) override
    {
        if (!(msEditing && variant == PV_INPUT_SUSPENDED))
            mStandingStill = true;
        return true;
    }
    // Set while the map editor is open: the editor's own pause, its input suspended, ages lines as play does, so
    // that a notice over the workspace fades; under its console and its menus they stand still as everywhere.
    static void AgeWhileEditing(bool editing) { msEditing = editing; }

    // Percent of the screen: horizontal reference and starting height of message lines.
    Vector2<float> mOrigin{40.f, 8.f};
    float mFadeBase = 2.1f;
    float mLifeBase = 3.f;
    float mRiseBase = 4.f;
    // Text area size in percent of the screen.
    float mWidth = 45.f;
    float mHeight = 100.f;
    // The height, as a fraction of the screen, that a shown line must rise above before the next one shows.
    float mQueueLine = 0.035f;

    // Shown lines, pending (hidden) lines and floating messages, each oldest first.
    std::list<MS_Message*> mMessages;
    std::list<MS_Message*> mPending;
    std::list<MS_Message*> mFloating;

    // Name the text areas: the counter in decimal followed by "msg" (lines) or "qmsg" (floating messages).
    static unsigned msLineCounter;
    static unsigned msFloatingCounter;

private:
    static inline bool msEditing = false;
    // Set by the loop when it steps the system during a pause, for that step alone.
    bool mStandingStill = false;
    // A message line in that layer of the interface.
    void AddLine(const wchar_t* text, int layer);
    // Whether a line shown or waiting reads exactly so.
    bool IsUpOrWaiting(const std::wstring& text) const;
    // True while a new line has to wait: something is queued already, or the last shown line is still too low.
    bool MustQueue() const;
    // Whether the last shown line has risen by its own height (every row it wrapped onto) above its start, or has
    // stopped rising (a line of more rows than the climb to the top): the next one then shows below its rows.
    bool LastLineClear() const;
    void ClearList(std::list<MS_Message*>& messages);
};
