#include "Console/CConsole.h"

#include "Console/ICommandInterpreter.h"
#include "GUI/CRoot.h"
#include "GUI/Localization/CLocalizator.h"
#include "Platform/KeyCodes.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CAtomicFile.h"
#include "Utils/StringUtils.h"
#include "Utils/TextFormat.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace {

// Writes wide text to standard error as UTF-8 by hand: the C library's conversion stops at the first
// character it cannot encode, and script text keeps the bytes it could not decode as negative codes.
void WriteToStderr(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size() + 1);
    // A byte that was not decoded goes back as it came, so the text reads as it was written.
    for (const wchar_t c : text)
        if (!StringUtils::AppendUTF8(out, c))
            out += '?';
    out += '\n';
    fwrite(out.data(), 1, out.size(), stderr);
    fflush(stderr);
}

} // namespace

namespace {

// What a key names in the table of the function keys.
struct SNamedKey
{
    int code;
    const wchar_t* text;
};

// The function keys that run their scripts whether the console is shown or not.
constexpr SNamedKey SCRIPT_KEYS[] = {
    {KeyCodes::F5, L"exec F5"},
    {KeyCodes::F5 + 1, L"exec F6"},
    {KeyCodes::F5 + 2, L"exec F7"},
    {KeyCodes::F8, L"exec F8"},
};

bool IsDisplayable(wchar_t c)
{
    return StringUtils::ValidChars.find(c) != std::wstring::npos;
}

} // namespace

CConsole::CConsole()
{
    fprintf(stderr, "CConsole::CConsole()\n");
    ICommandInterpreter::Get();
    Print(CLocalizator::GetSingleton()->GetText("CONSOLE_WELCOME"));
}

CConsole::~CConsole()
{
    fprintf(stderr, "CConsole::~CConsole()\n");
    Cleanup();
}

void CConsole::Cleanup()
{
    fprintf(stderr, "CConsole::Cleanup()\n");
    // The drawables were made by the drawable manager, which the game makes before the console and cleans up
    // after it: while they exist, so does it.
    if (mText || mBackground) {
        CDrawableManager* drawables = CDrawableManager::GetSingleton();
        if (mText)
            drawables->DestroyDrawable(mText);
        if (mBackground)
            drawables->DestroyDrawable(mBackground);
    }
    mText = nullptr;
    mBackground = nullptr;
    if (!mHistory.empty() && !mHistoryFile.empty())
        SaveHistory();
}

void CConsole::CreateDrawables()
{
    mDrawablesMade = true;
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    mBackground = drawables->CreateHudSprite(BACKGROUND_Z);
    mText = drawables->CreateHudStaticText(TEXT_Z);
    if (mText) {
        const std::string& font = CLocalizator::GetSingleton()->GetFont(GUI::FONT_CONSOLE);
        mText->SetFont(font, mCharSize);
        if (font.empty() ||
            !System::Resource::CResourceManager::GetSingleton()->GetFont(font + ":" + std::to_string(mCharSize)))
            fprintf(stderr, "error: CConsole::CConsole(): Unable to load font, continuing anyway\n");
        mText->GetSFString()->setFillColor(sf::Color::Black);
        mText->SetPosition(0.f, 0.f);
    }
}

void CConsole::LoadBackground()
{
    mBackgroundLoaded = true;
    System::Resource::CImage* image = GUI::CGUIObject::GetImage(BACKGROUND_IMAGE);
    if (image)
        mBackground->GetSFSprite()->setTexture(image->GetTexture(), true);
    else
        fprintf(stderr, "error: CConsole::CConsole(): Unable to load backgroundImage, continuing anyway\n");
}

unsigned CConsole::CharSizeFor(float width, float height)
{
    const float size = BASE_CHAR_SIZE * std::min(width / 800.f, height / 600.f);
    return size > 0.f ? static_cast<unsigned>(size) : 0u;
}

void CConsole::FrameStarted(float dt)
{
    const Vector2<float> resolution = GUI::CRoot::GetConfiguredResolution();
    mCharSize = CharSizeFor(resolution.x, resolution.y);
    const float height = resolution.y / 2.f;
    if (!mSlideStarted) {
        mSlideStarted = true;
        mSlide = -height;
    }
    if (!mDrawablesMade)
        CreateDrawables();

    // The slide: the game pauses only once the console is fully down, and resumes once it is fully up.
    if (mVisible) {
        mSlide += SLIDE_SPEED * height * dt;
        if (mSlide >= 0.f) {
            mSlide = 0.f;
            if (!mFullyDown) {
                mFullyDown = true;
                if (mOpenChanged)
                    mOpenChanged(true);
            }
        }
    } else {
        mSlide -= SLIDE_SPEED * height * dt;
        if (mSlide <= -height) {
            mSlide = -height;
            if (mFullyDown) {
                mFullyDown = false;
                if (mOpenChanged)
                    mOpenChanged(false);
            }
        }
    }

    mBlinkTime += dt;
    const bool cursor = static_cast<long long>(mBlinkTime * 2.f) % 2 == 1;
    if (mBackground) {
        // Above the window until it first slides down: a sprite without a picture draws nothing.
        if (!mBackgroundLoaded && mSlide > -height)
            LoadBackground();
        mBackground->GetSFSprite()->setPosition(0.f, mSlide);
        const sf::IntRect rect = mBackground->GetSFSprite()->getTextureRect();
        if (rect.width > 0 && rect.height > 0)
            mBackground->GetSFSprite()->setScale(resolution.x / static_cast<float>(rect.width),
                                                 height / static_cast<float>(rect.height));
    }
    if (mText) {
        // Put together afresh only while any of it is on the screen: once the console is fully up, its lines wait
        // in their list for the next time it comes down.
        if (mSlide > -height)
            mText->GetSFString()->setString(sf::String(BuildShownText(cursor)));
        mText->GetSFString()->setFillColor(sf::Color::Black);
        mText->SetFontSize(mCharSize);
        mText->SetPosition(0.f, mSlide);
        // The fonts' own line spacing would push the prompt below the console's edge: the sixteen lines are
        // fitted into its height.
        sf::Text* text = mText->GetSFString();
        if (const sf::Font* font = text->getFont()) {
            const float natural = font->getLineSpacing(mCharSize);
            const float wanted = height / static_cast<float>(HEIGHT + 2);
            text->setLineSpacing(natural > wanted && natural > 0.f ? wanted / natural : 1.f);
        }
    }
}

std::wstring CConsole::BuildShownText(bool cursor) const
{
    std::wstring text;
    const size_t shown = std::min<size_t>(mOutputLines.size(), HEIGHT);
    for (size_t i = mOutputLines.size() - shown; i < mOutputLines.size(); ++i)
        text += mOutputLines[i] + L"\n";
    text.append(HEIGHT - shown, L'\n');
    text += L"]";
    text += mInputLine.size() > INPUT_SHOWN ? mInputLine.substr(mInputLine.size() - INPUT_SHOWN) : mInputLine;
    if (cursor)
        text += L"_";
    return text;
}

void CConsole::TextEntered(unsigned character)
{
    // Control characters (Return, Back, Tab, Escape) arrive as text too: their keys act in KeyPressed.
    if (!mVisible || character < 32 || character == 127 || character > 0x10FFFF)
        return;
    const wchar_t c = static_cast<wchar_t>(character);
    if (IsDisplayable(c))
        mInputLine += c;
}

void CConsole::KeyPressed(const Platform::KeyEvent& key)
{
    for (const SNamedKey& script : SCRIPT_KEYS)
        if (script.code == key.Code)
            ICommandInterpreter::Get().RunLine(script.text);
    if (key.Code == KeyCodes::F11)
        mVisible = !mVisible;
    if (!mVisible)
        return;
    switch (key.Code) {
    case KeyCodes::RETURN:
        EnterInputLine();
        return;
    case KeyCodes::BACK:
        if (!mInputLine.empty())
            mInputLine.pop_back();
        return;
    case KeyCodes::TAB:
        ShowAvailableCommands();
        return;
    case KeyCodes::UP:
        PrintBackHistory();
        return;
    case KeyCodes::DOWN:
        PrintForwardHistory();
        return;
    default:
        // Characters come as text (TextEntered), composed by the window library under the user's layout.
        return;
    }
}

void CConsole::EnterInputLine()
{
    const std::wstring line = mInputLine;
    mInputLine.clear();
    Print(L"]" + line);
    // The history is on disk before the line runs: a command that brings the game down is not lost with it.
    AddCommandToHistory(line);
    // A repeat of the newest entry adds nothing: Up shows the command just entered all the same.
    if (!mHistory.empty())
        mHistoryPosition = mHistory.size() - 1;
    if (!mHistoryFile.empty())
        SaveHistory();
    ICommandInterpreter::Get().RunLine(line);
}

void CConsole::AddCommandToHistory(const std::wstring& line)
{
    if (!mHistory.empty() && mHistory.back() == line)
        return;
    while (mHistory.size() >= msCommandHistoryCount)
        mHistory.pop_front();
    mHistory.push_back(line);
    mHistoryPosition = mHistory.size() - 1;
}

// Up shows the entry the walk stands on and steps toward the oldest; Down steps toward the newest and shows that
// one. A recalled entry replaces the line being typed: nothing typed is glued to it.
void CConsole::PrintBackHistory()
{
    if (mHistory.empty())
        return;
    mHistoryPosition = std::min(mHistoryPosition, mHistory.size() - 1);
    mInputLine = mHistory[mHistoryPosition];
    if (mHistoryPosition > 0)
        --mHistoryPosition;
}

void CConsole::PrintForwardHistory()
{
    if (mHistory.empty())
        return;
    mHistoryPosition = std::min(mHistoryPosition + 1, mHistory.size() - 1);
    mInputLine = mHistory[mHistoryPosition];
}

void CConsole::ShowAvailableCommands()
{
    mInputLine = StringUtils::TrimWhiteSpacesW(mInputLine);
    if (mInputLine.empty())
        return;
    std::wstring prefix;
    std::wstring word = mInputLine;
    for (const wchar_t* lead : {L"man ", L"help "}) {
        const std::wstring start(lead);
        if (mInputLine.size() > start.size() - 1 && mInputLine.compare(0, start.size(), start) == 0) {
            prefix = start;
            word = mInputLine.substr(start.size());
            break;
        }
    }
    std::wstring list;
    std::wstring common;
    size_t matches = 0;
    for (const std::wstring& name : ICommandInterpreter::Get().GetCommandNames()) {
        if (name.size() < word.size() || name.compare(0, word.size(), word) != 0)
            continue;
        list += name + L" ";
        if (matches++ == 0) {
            common = name;
        } else {
            size_t same = 0;
            while (same < common.size() && same < name.size() && common[same] == name[same])
                ++same;
            common.resize(same);
        }
    }
    if (matches == 0) {
        mInputLine = prefix + word;
    } else if (matches == 1) {
        mInputLine = prefix + common + L" ";
    } else {
        mInputLine = prefix + common;
        Print(list);
    }
}

namespace {

// The largest history file read: ten lines typed at the console come nowhere near it.
constexpr off_t MAX_HISTORY_BYTES = 64 * 1024;

// Reads the history file into bytes; false when there is none to read, with the reason it is ignored in why when it
// is there but is no history.
bool ReadHistoryBytes(const std::string& path, std::string& bytes, std::wstring& why)
{
    // Opened without waiting (a named pipe would hold the start for ever), then looked at as opened: only a regular
    // file of a bounded size is read (a link to a device or a huge file would grow the memory without end).
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fprintf(stderr, "CConsole: unable to load m_LastCommands from file `%s'", path.c_str());
        return false;
    }
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        why = L"it is not a regular file";
    else if (info.st_size > MAX_HISTORY_BYTES)
        why = L"it is larger than " + std::to_wstring(MAX_HISTORY_BYTES) + L" bytes";
    if (!why.empty()) {
        close(fd);
        return false;
    }
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    close(fd);
    return true;
}

} // namespace

void CConsole::SetHistoryFile(const std::string& path)
{
    mHistoryFile = path;
    mHistory.clear();
    mHistoryPosition = 0;
    std::string bytes;
    std::wstring why;
    if (!ReadHistoryBytes(path, bytes, why)) {
        if (!why.empty())
            Printf(L"WARNING: the console history %ls is ignored: %ls", StringUtils::WidenBytes(path).c_str(),
                   why.c_str());
        return;
    }
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        if (end > start) {
            std::wstring line;
            for (size_t i = start; i < end; ++i)
                line += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
            AddCommandToHistory(line);
        }
        start = end + 1;
    }
}

bool CConsole::SaveHistory() const
{
    std::string bytes;
    for (const std::wstring& entry : mHistory) {
        // One byte per character, as the file has always been read.
        for (wchar_t c : entry)
            bytes += static_cast<char>(static_cast<unsigned long>(c) & 0xFF);
        bytes += '\n';
    }
    std::string error;
    if (!CAtomicFile::WriteWholeFile(mHistoryFile, bytes, &error)) {
        fprintf(stderr, "Console: unable to save m_LastCommands to file `%s'", mHistoryFile.c_str());
        return false;
    }
    return true;
}

void CConsole::Printf(const wchar_t* format, ...)
{
    if (!format || !*format)
        return;
    va_list args;
    va_start(args, format);
    const std::wstring text = TextFormat::PrintedText(format, args);
    va_end(args);
    Print(text);
}

void CConsole::Print(const std::wstring& text)
{
    WriteToStderr(text);
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L'\n', start);
        const std::wstring piece = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        size_t pos = 0;
        do {
            if (mOutputLines.size() >= OUTPUT_LINES_KEPT)
                mOutputLines.pop_front();
            mOutputLines.push_back(piece.substr(pos, WIDTH));
            pos += WIDTH;
        } while (pos < piece.size());
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
}
