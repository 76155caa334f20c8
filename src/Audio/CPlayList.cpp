#include "Audio/CPlayList.h"

#include "Platform/IConsoleOutput.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CXml.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

namespace Audio {

namespace {

// The parser's defaults: the nesting guard below counts as the parser reads with exactly these.
constexpr int PARSE_FLAGS = 0;

// A missing or empty playlist or song is told on the console once a run (the error stream keeps the loader's own
// line each time; logged says it has one): a map or a boss fight that names it again and again would otherwise
// fill the console, and silence alone says nothing.
void TellOnce(const std::string& key, const std::wstring& message, bool logged = true)
{
    static std::set<std::string> told;
    if (!told.insert(key).second)
        return;
    // Without a console the error stream is all there is: a message not logged yet goes there.
    IConsoleOutput& console = IConsoleOutput::Get();
    if (logged)
        console.Show(message);
    else
        console.Print(message);
}

std::wstring Missing(const std::string& file)
{
    return L"WARNING: playlist " + StringUtils::WidenBytes(file) + L" is missing or cannot be read";
}

} // namespace

bool CPlayList::Parse(const std::wstring& path, std::string* file, std::vector<std::string>* names)
{
    *file = StringUtils::ConvertToString(path);
    std::vector<char> text;
    std::string reason;
    if (!FileUtils::ReadRegularFile(*file, MAX_FILE_SIZE, &text, &reason)) {
        fprintf(stderr, "ERROR: CPlayList::Load: cannot open playlist %s: %s\n", file->c_str(), reason.c_str());
        TellOnce("list:" + *file, Missing(*file));
        return false;
    }
    text.push_back('\0');
    if (CXml::NestingDepth(text.data(), PARSE_FLAGS) > MAX_NESTING_DEPTH) {
        fprintf(stderr, "ERROR: CPlayList::Load: playlist %s is nested too deeply\n", file->c_str());
        TellOnce("list:" + *file, Missing(*file));
        return false;
    }

    rapidxml::xml_document<char> document;
    try {
        document.parse<PARSE_FLAGS>(text.data());
    } catch (const rapidxml::parse_error& error) {
        fprintf(stderr, "ERROR: CPlayList::Load: cannot parse playlist %s: %s\n", file->c_str(), error.what());
        TellOnce("list:" + *file, Missing(*file));
        return false;
    }
    rapidxml::xml_node<char>* root = document.first_node("root");
    if (!root) {
        fprintf(stderr, "ERROR: CPlayList::Load: playlist %s has no root element\n", file->c_str());
        TellOnce("list:" + *file, Missing(*file));
        return false;
    }

    rapidxml::xml_attribute<char>* random = root->first_attribute("random");
    mRandom = random && strcmp(random->value(), "true") == 0;
    rapidxml::xml_attribute<char>* type = root->first_attribute("type");
    if (!type || strcmp(type->value(), FILE_TYPE) != 0) {
        fprintf(stderr, "WARNING: CPlayList::Load: %s is not a playlist\n", file->c_str());
        TellOnce("list:" + *file, Missing(*file));
        return false;
    }
    for (rapidxml::xml_node<char>* song = root->first_node("song"); song; song = song->next_sibling("song"))
        if (rapidxml::xml_attribute<char>* name = song->first_attribute("name"))
            names->push_back(name->value());
    return true;
}

bool CPlayList::Load(const std::wstring& path)
{
    std::string file;
    std::vector<std::string> names;
    if (!Parse(path, &file, &names))
        return false;
    for (const std::string& name : names)
        if (System::Resource::CMusic* music = OpenSong(name, file))
            AddSong(music);
    if (mSongs.empty())
        TellNoSong(file);
    return !mSongs.empty();
}

bool CPlayList::LoadNames(const std::wstring& path)
{
    std::string file;
    std::vector<std::string> names;
    if (!Parse(path, &file, &names))
        return false;
    if (names.empty() && mSongs.empty() && mNames.empty()) {
        TellNoSong(file);
        return false;
    }
    mFile = file;
    mNames.insert(mNames.end(), names.begin(), names.end());
    return true;
}

System::Resource::CMusic* CPlayList::OpenSong(const std::string& name, const std::string& file)
{
    System::Resource::CMusic* music = System::Resource::CResourceManager::GetSingleton()->GetMusic(name);
    if (!music)
        TellOnce("song:" + name,
                 L"WARNING: song " + StringUtils::WidenBytes(name) + L" of playlist " + StringUtils::WidenBytes(file) +
                     L" is missing or empty",
                 false);
    return music;
}

void CPlayList::TellNoSong(const std::string& file)
{
    TellOnce("list:" + file, L"WARNING: playlist " + StringUtils::WidenBytes(file) + L" has no song to play", false);
}

} // namespace Audio
