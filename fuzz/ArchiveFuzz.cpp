// Fuzz target of the archive reader: the bytes are a "data.vfs" archive from a mod or a download. It is opened,
// every member it lists is read, extracted below a scratch directory and saved to a new archive, which is opened
// again; the reader is cleared before the next input.

#include "FuzzSupport.h"
#include "VFS/VFSReader.h"

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using System::IO::VFSFile;
    using System::IO::VFSReader;

    FuzzSupport::HeadlessGame();
    const std::string path = FuzzSupport::WriteInput("input.vfs", data, size);
    VFSReader* reader = VFSReader::GetSingleton();
    reader->Clear();
    if (reader->OpenFileSystem(path)) {
        const std::vector<std::string> names = reader->mFileNames;
        for (const std::string& name : names) {
            reader->IsInVFS(name);
            VFSFile file = reader->GetFile(name);
            delete[] file.mData;
        }
        const std::string scratch = FuzzSupport::WorkDir() + "/extracted";
        reader->ExtractFiles(scratch);
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);

        const std::string saved = FuzzSupport::WorkDir() + "/saved.vfs";
        if (reader->SaveToFile(saved)) {
            reader->Clear();
            reader->OpenFileSystem(saved);
        }
    }
    reader->Clear();
    return 0;
}
