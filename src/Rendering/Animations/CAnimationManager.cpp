#include "Rendering/Animations/CAnimationManager.h"

#include "Platform/IGameLoop.h"
#include "Rendering/Animations/SAnimation.h"
#include "Rendering/Animations/SAnimationState.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"
#include "Platform/StepOrder.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <memory>

CAnimationManager::CAnimationManager()
{
    fprintf(stderr, "CAnimationManager::CAnimationsManager()\n");
    if (!StepOrder::ByRoot())
        IGameLoop::Get().AddFrameListener(this, EStepPriority::Graphics);
    // Opened without waiting and read within the cap, as every data file.
    std::string text;
    std::string why;
    if (FileUtils::ReadRegularFile(ANIMATIONS_FILE, FileUtils::MAX_TEXT_DATA_BYTES, &text, &why)) {
        std::istringstream in(text);
        ReadFromStream(in);
    } else {
        // A file in the way that cannot be read (too large, a pipe, a folder) is named on a line of its own.
        if (!FileUtils::IsMissingReason(why))
            fprintf(stderr, "WARNING: file %s is not read (it %s)\n", ANIMATIONS_FILE, why.c_str());
        fprintf(stderr, "error: CAnimationManager::CAnimationManager() - unable to open animations file\n");
    }
}

CAnimationManager::~CAnimationManager()
{
    fprintf(stderr, "CAnimationManager::~CAnimationManager()\n");
    for (SAnimationState* state : mStates)
        delete state;
    for (auto& [name, animation] : mAnimations)
        delete animation;
}

namespace {

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Reads blank-separated fields from the front of a text; once one does not read, none after it does.
struct SFieldReader
{
    const char* mAt;
    bool mReading = true;

    void SkipBlanks()
    {
        while (std::isspace(static_cast<unsigned char>(*mAt)))
            ++mAt;
    }
    void Float(float& value)
    {
        if (!mReading)
            return;
        char* end = nullptr;
        const float read = std::strtof(mAt, &end);
        if ((mReading = end != mAt)) {
            value = read;
            mAt = end;
        }
    }
    void Int(int& value)
    {
        if (!mReading)
            return;
        char* end = nullptr;
        const long read = std::strtol(mAt, &end, 10);
        if ((mReading = end != mAt)) {
            value = static_cast<int>(read);
            mAt = end;
        }
    }
    void SkipWord()
    {
        if (!mReading)
            return;
        SkipBlanks();
        if ((mReading = *mAt != '\0'))
            while (*mAt && !std::isspace(static_cast<unsigned char>(*mAt)))
                ++mAt;
    }
};

// Scans one frame line; fields that do not scan stay 0. The image name is the text between the first double
// quote and the next one (or the end of the line); false when the line has no double quote at all.
bool ParseFrameLine(const std::string& line, float& duration, SAnimationFrame& frame)
{
    const size_t quote = line.find('"');
    if (quote == std::string::npos)
        return false;
    const size_t close = line.find('"', quote + 1);
    const std::string image =
        line.substr(quote + 1, close == std::string::npos ? std::string::npos : close - quote - 1);

    duration = 0.f;
    int left = 0, top = 0, right = 0, bottom = 0, mirror = 0, width = 0, height = 0;
    float cx = 0.f, cy = 0.f;
    // The fields in order: the duration, the quoted name as one word, then the numbers. Each skips the blanks
    // before it, and the first that does not read leaves itself and the rest at 0. (A formatted scan of each of
    // the game's thousand frame lines cost more than all the rest of reading the file.)
    SFieldReader fields{line.c_str()};
    fields.Float(duration);
    fields.SkipWord();
    for (int* field : {&left, &top, &right, &bottom})
        fields.Int(*field);
    fields.Float(cx);
    fields.Float(cy);
    for (int* field : {&mirror, &width, &height})
        fields.Int(*field);
    frame = SAnimationFrame(image, Rect<int>(left, top, right, bottom), Vector2<float>(cx, cy), mirror != 0,
                            Vector2<int>(width, height));
    return true;
}

} // namespace

void CAnimationManager::ReadFromStream(std::istream& in)
{
    std::string currentName;
    std::unique_ptr<SAnimation> block;
    float timeSum = 0.f;
    int lineNumber = 0;
    unsigned frames = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++lineNumber;
        const std::string line = StringUtils::TrimWhiteSpaces(raw);
        if (line.empty() || StartsWith(line, "#") || StartsWith(line, "//"))
            continue;
        if (line[0] == '{') {
            if (block) {
                fprintf(stderr, "warning: CAnimationManager::ReadFromFile found double { at line %d\n", lineNumber);
                continue;
            }
            block = std::make_unique<SAnimation>();
            timeSum = 0.f;
        } else if (line[0] == '}') {
            if (!block) {
                fprintf(stderr, "warning: CAnimationManager::ReadFromFile found closing } outside block at line %d\n",
                        lineNumber);
                continue;
            }
            if (mAnimations.count(currentName))
                fprintf(stderr,
                        "warning: CAnimationManager::ReadFromFile - tried to assign existing SAnimation of name %s, "
                        "discarding\n",
                        currentName.c_str());
            else if (mAnimations.size() >= MAX_ANIMATIONS) {
                fprintf(stderr,
                        "warning: CAnimationManager::ReadFromFile - more than %u animations, the rest from line %d "
                        "are left out\n",
                        MAX_ANIMATIONS, lineNumber);
                return;
            } else
                mAnimations[currentName] = block.release();
            block.reset();
        } else if (!block) {
            currentName = line;
        } else {
            float duration = 0.f;
            SAnimationFrame frame;
            if (!ParseFrameLine(line, duration, frame)) {
                fprintf(stderr,
                        "warning: CAnimationManager::ReadFromFile - frame without image name at line %d, "
                        "skipping\n",
                        lineNumber);
                continue;
            }
            if (++frames > MAX_FRAMES) {
                fprintf(stderr,
                        "warning: CAnimationManager::ReadFromFile - more than %u frames, the rest from line %d are "
                        "left out\n",
                        MAX_FRAMES, lineNumber);
                return;
            }
            timeSum += duration;
            block->frames.push_back(STimedAnimationFrame{timeSum, frame});
            block->name = currentName;
        }
    }
}

SAnimation* CAnimationManager::GetAnimation(const std::string& name)
{
    auto it = mAnimations.find(name);
    if (it != mAnimations.end())
        return it->second;
    if (!name.empty())
        fprintf(stderr,
                "warning: CAnimationManager::CreateAnimationState - unable to find `%s' animation in mAnimations map\n",
                name.c_str());
    return nullptr;
}

SAnimationState* CAnimationManager::CreateAnimationState(SAnimation* animation)
{
    if (!animation)
        return nullptr;
    auto* state = new SAnimationState(animation);
    mSlots.emplace(state, mStates.size());
    mStates.push_back(state);
    return state;
}

SAnimationState* CAnimationManager::CreateAnimationState(const std::string& name)
{
    return CreateAnimationState(GetAnimation(name));
}

void CAnimationManager::DestroyAnimationState(SAnimationState* state)
{
    if (!state) {
        fprintf(stderr, "warning: CAnimationManager::DestroyAnimationState - animationState was NULL\n");
        return;
    }
    auto it = mSlots.find(state);
    if (it == mSlots.end()) {
        fprintf(stderr, "error: CAnimationManager::DestroyAnimationState - animationState was not found in set\n");
        return;
    }
    // The last state takes the place of the one given back: each advances on its own, so their order is free.
    const size_t slot = it->second;
    mSlots.erase(it);
    SAnimationState* const last = mStates.back();
    mStates.pop_back();
    if (last != state) {
        mStates[slot] = last;
        mSlots[last] = slot;
    }
    delete state;
}

void CAnimationManager::FrameStarted(float secondsPassed)
{
    for (SAnimationState* state : mStates)
        if (!state->stopped)
            state->AddTime(secondsPassed);
}
