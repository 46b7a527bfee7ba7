// dorvane_shrt: started by desktop shortcuts, it starts the main program that lies in
// its own folder with its own arguments unchanged, and ends at once.

#include <spawn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

extern char **environ;

namespace {

const char kOwnName[] = "dorvane_shrt";
const char kMainName[] = "dorvane";

// The main program's path: the own file name with "dorvane_shrt" replaced by "dorvane".
// Empty when the file name does not hold "dorvane_shrt" (renamed launcher): starting
// that path would start the launcher itself.
std::string mainProgramPath(const std::string &ownPath)
{
    const std::string::size_type slash = ownPath.rfind('/');
    const std::string::size_type nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string::size_type at = ownPath.find(kOwnName, nameStart);
    if (at == std::string::npos)
        return {};
    std::string path = ownPath;
    path.replace(at, sizeof(kOwnName) - 1, kMainName);
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    char buffer[PATH_MAX + 1];
    const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (length <= 0)
        return -1;
    const std::string target = mainProgramPath(std::string(buffer, size_t(length)));
    if (target.empty())
        return -1;

    std::vector<char *> args;
    args.push_back(const_cast<char *>(target.c_str()));
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);

    // A failed start is not reported: the shortcut has nobody to tell.
    pid_t child = 0;
    posix_spawn(&child, target.c_str(), nullptr, nullptr, args.data(), environ);
    return 0;
}
