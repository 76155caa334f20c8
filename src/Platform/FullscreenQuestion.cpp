/*
 * Gets a yes or no about full screen, from the environment if it holds an exact answer, otherwise
 * from a small window that blocks the caller until it is answered. The message has its numbers
 * filled in first and is then wrapped to the window's width. The window runs its own event loop:
 * each pass empties the queue, updates the pointer and the held button, and redraws everything
 * from them. The same button rectangles serve drawing and hit testing, so what the player sees is
 * what reacts.
 */
#include "Platform/FullscreenQuestion.h"

#include "Utils/DataFiles.h"
#include "Utils/FileUtils.h"
#include "Utils/TextFormat.h"

#include <SFML/Graphics.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Platform {

namespace {
const char* const ANSWER_VARIABLE = "BRANNOC_FULLSCREEN_ANSWER";
// Tried in this order; the first file that exists and loads is used.
const char* const FONTS[] = {DataFiles::DIALOG_FONT, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// The button row starts at 170 - 20 - 30 = 120, which leaves the text 100 pixels of height below
// its margin. Wrap limits its width but not its height, so a longer message needs a taller window.
constexpr unsigned WINDOW_WIDTH = 440;
constexpr unsigned WINDOW_HEIGHT = 170;
constexpr float MARGIN = 20.f;
constexpr unsigned TEXT_SIZE = 15;
constexpr float BUTTON_WIDTH = 100.f;
constexpr float BUTTON_HEIGHT = 30.f;
constexpr float BUTTON_GAP = 12.f;
const sf::Color BACKGROUND(236, 232, 222);
const sf::Color TEXT(30, 30, 30);
const sf::Color BUTTON(250, 248, 242);
const sf::Color DEFAULT_BUTTON(70, 110, 170);
const sf::Color BUTTON_BORDER(120, 120, 120);
const sf::Color HOVER_BORDER(40, 80, 150);

// Breaks the text into lines that fit the width, at spaces where it can.
sf::String Wrap(const std::wstring& text, const sf::Font& font, float width)
{
    // Measures with the font and size the message is drawn with; a different size here would break
    // the lines at the wrong places.
    sf::Text probe("", font, TEXT_SIZE);
    std::wstring out, line, word;
    auto fits = [&](const std::wstring& s) {
        probe.setString(sf::String(s));
        return probe.getLocalBounds().width <= width;
    };
    // Moves the finished word onto the current line, or ends that line and starts the next with
    // the word. An empty line takes the word without measuring, so a word wider than the window
    // stands uncut on its own line.
    auto flushWord = [&]() {
        const std::wstring candidate = line.empty() ? word : line + L" " + word;
        if (line.empty() || fits(candidate)) {
            line = candidate;
        } else {
            out += line + L"\n";
            line = word;
        }
        word.clear();
    };
    for (wchar_t c : text) {
        if (c == L' ') {
            flushWord();
        } else if (c == L'\n') {
            // The pending word must join its line before the line ends. Two line breaks in a row
            // leave an empty line between paragraphs.
            flushWord();
            out += line + L"\n";
            line.clear();
        } else {
            word += c;
        }
    }
    // The last word has no space after it to flush it.
    flushWord();
    out += line;
    return sf::String(out);
}

// A button's place in window pixels and its caption. isDefault picks the colours and also the
// answer: the default button gives 1, the other 0.
struct SButton
{
    sf::FloatRect area;
    std::wstring caption;
    bool isDefault;
};

void DrawButton(sf::RenderWindow& window, const sf::Font& font, const SButton& button, bool hovered)
{
    sf::RectangleShape shape({button.area.width, button.area.height});
    shape.setPosition(button.area.left, button.area.top);
    shape.setFillColor(button.isDefault ? DEFAULT_BUTTON : BUTTON);
    shape.setOutlineThickness(hovered ? 2.f : 1.f);
    shape.setOutlineColor(hovered ? HOVER_BORDER : BUTTON_BORDER);
    window.draw(shape);
    sf::Text caption(sf::String(button.caption), font, TEXT_SIZE);
    caption.setFillColor(button.isDefault ? sf::Color::White : TEXT);
    // A text's local bounds seldom start at 0, so their offset is subtracted to centre the visible
    // letters. A caption 24 wide with a left offset of 2 in a 100 wide button is placed at 38 - 2
    // = 36 from the button's edge.
    const sf::FloatRect bounds = caption.getLocalBounds();
    caption.setPosition(button.area.left + (button.area.width - bounds.width) / 2.f - bounds.left,
                        button.area.top + (button.area.height - bounds.height) / 2.f - bounds.top);
    window.draw(caption);
}

// Returns 1 for the default button or Return, and 0 for every other outcome, including a missing
// font, which is found before a window opens.
int ShowQuestionWindow(const std::wstring& title, const std::wstring& message)
{
    // The texts below only point to the font, so it must outlive them.
    sf::Font font;
    bool loaded = false;
    for (const char* path : FONTS)
        if (FileUtils::IsFileExists(path) && (loaded = font.loadFromFile(path)))
            break;
    if (!loaded) {
        fprintf(stderr, "WARNING: the full-screen question has no font; playing in a window\n");
        return 0;
    }

    sf::RenderWindow window(sf::VideoMode(WINDOW_WIDTH, WINDOW_HEIGHT), sf::String(title),
                            sf::Style::Titlebar | sf::Style::Close);
    window.setVerticalSyncEnabled(true);
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    // The sides are made signed before subtracting, so a desktop smaller than the window gives a
    // negative position and not a huge unsigned one. On 1920x1080 the window lands at 740, 455.
    window.setPosition(sf::Vector2i((static_cast<int>(desktop.width) - static_cast<int>(WINDOW_WIDTH)) / 2,
                                    (static_cast<int>(desktop.height) - static_cast<int>(WINDOW_HEIGHT)) / 2));
    const float width = static_cast<float>(WINDOW_WIDTH);
    const float height = static_cast<float>(WINDOW_HEIGHT);
    const float top = height - MARGIN - BUTTON_HEIGHT;
    // Placed from the right edge: OK covers 320 to 420 and Cancel 208 to 308, with the gap of 12
    // between them.
    const std::vector<SButton> buttons = {
        {{width - MARGIN - 2 * BUTTON_WIDTH - BUTTON_GAP, top, BUTTON_WIDTH, BUTTON_HEIGHT}, L"Cancel", false},
        {{width - MARGIN - BUTTON_WIDTH, top, BUTTON_WIDTH, BUTTON_HEIGHT}, L"OK", true},
    };
    sf::Text text(Wrap(message, font, width - 2 * MARGIN), font, TEXT_SIZE);
    text.setFillColor(TEXT);
    text.setPosition(MARGIN, MARGIN);

    // Index of the button the left mouse button went down on, or -1 for none.
    int pressed = -1;
    // Outside both buttons, so neither is highlighted before the mouse first moves.
    sf::Vector2f pointer(-1.f, -1.f);
    while (window.isOpen()) {
        sf::Event event;
        while (window.pollEvent(event)) {
            switch (event.type) {
            case sf::Event::Closed:
                return 0;
            case sf::Event::KeyPressed:
                // Return takes the default button, Escape the other, as in any alert.
                if (event.key.code == sf::Keyboard::Return)
                    return 1;
                if (event.key.code == sf::Keyboard::Escape)
                    return 0;
                break;
            case sf::Event::MouseMoved:
                pointer = {static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y)};
                break;
            case sf::Event::MouseButtonPressed:
            case sf::Event::MouseButtonReleased: {
                if (event.mouseButton.button != sf::Mouse::Left)
                    break;
                pointer = {static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y)};
                // The buttons do not overlap, so at most one is hit. A press on OK stores 1, and a
                // release there finds 1 again and answers; a release on Cancel finds 0 and resets
                // the press. A press and release on the background are both -1, which is why the
                // hit must also be at least 0.
                int hit = -1;
                for (size_t i = 0; i < buttons.size(); ++i)
                    if (buttons[i].area.contains(pointer))
                        hit = static_cast<int>(i);
                // A button answers when the press and the release both fall on it.
                if (event.type == sf::Event::MouseButtonPressed)
                    pressed = hit;
                else if (hit >= 0 && hit == pressed)
                    return buttons[static_cast<size_t>(hit)].isDefault ? 1 : 0;
                else
                    pressed = -1;
                break;
            }
            default:
                break;
            }
        }
        window.clear(BACKGROUND);
        window.draw(text);
        for (const SButton& button : buttons)
            DrawButton(window, font, button, button.area.contains(pointer));
        window.display();
    }
    return 0;
}
} // namespace

// The order of the arguments decides which number each conversion gets: width first, then height.
std::wstring FormatFullscreenMessage(const std::wstring& message, int width, int height)
{
    return TextFormat::Format(message, {TextFormat::SArgument(width), TextFormat::SArgument(height)});
}

int AskFullscreenQuestion(const wchar_t* title, const wchar_t* message, int width, int height)
{
    // Unset and empty both go straight to the window. The comparison is exact, so "Yes" prints the
    // warning and asks.
    if (const char* answer = getenv(ANSWER_VARIABLE); answer && *answer) {
        const std::string text = answer;
        if (text == "yes")
            return 1;
        if (text == "no")
            return 0;
        fprintf(stderr, "WARNING: %s is \"%s\", neither \"yes\" nor \"no\": asking\n", ANSWER_VARIABLE, answer);
    }
    return ShowQuestionWindow(title ? title : L"", FormatFullscreenMessage(message ? message : L"", width, height));
}

} // namespace Platform
