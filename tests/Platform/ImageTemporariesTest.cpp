// Temporary files of image writes (thumbnails, screenshots) cut short by a kill: the next start removes those of
// writers that no longer run, named exactly as the writer names them, and leaves every other file alone.

#include "Platform/CPixelImage.h"
#include "TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(ImageTemporariesTest, ThoseOfAKilledWriterGoAtTheNextStart)
{
    const std::string dir = TestSupport::MakeTempDir();
    // A thumbnail write killed half-way, in a child process, leaves its temporary file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sf::Image image;
        image.create(64, 64, sf::Color::Red);
        // What a writer killed after its image was written and before the rename leaves.
        const std::string name = dir + "/.screen-" + std::to_string(getpid()) + "-1.jpg";
        image.saveToFile(name);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string killed = dir + "/.screen-" + std::to_string(child) + "-1.jpg";
    ASSERT_TRUE(boost::filesystem::exists(killed));
    // Files that stay: a running writer's (this process), the slot's own thumbnail, and names that only look
    // alike, which the player may have chosen: no process id, or not what the writer would add to it.
    const std::string running = dir + "/.screen-" + std::to_string(getpid()) + "-7.jpg";
    const std::string ended = std::to_string(child);
    const std::vector<std::string> kept = {running,
                                           dir + "/game.jpg",
                                           dir + "/.screen-notes.txt",
                                           dir + "/screen-1-1.jpg",
                                           dir + "/.screen-shot.jpg",
                                           dir + "/.screen-" + ended + ".png",
                                           dir + "/.screen-" + ended + "-1.JPG",
                                           dir + "/.screen-" + ended + "-old.jpg",
                                           dir + "/.screen-" + ended + "-1.jpg.bak",
                                           dir + "/.screen--1.jpg"};
    for (const std::string& path : kept)
        TestSupport::WriteFile(path, "x");
    boost::filesystem::create_directory(dir + "/.screen-1-1.png");

    EXPECT_EQ(Platform::RemoveStaleImageTemporaries(dir), 1);
    EXPECT_FALSE(boost::filesystem::exists(killed));
    for (const std::string& path : kept)
        EXPECT_TRUE(boost::filesystem::exists(path)) << path;
    EXPECT_TRUE(boost::filesystem::exists(dir + "/.screen-1-1.png"));
    // A missing directory is no fault.
    EXPECT_EQ(Platform::RemoveStaleImageTemporaries(dir + "/none"), 0);
    boost::filesystem::remove_all(dir);
}

} // namespace
