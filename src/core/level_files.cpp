#include "core/level_files.h"

namespace fontanal {

std::string levelResourceName(int level) { return level == 0 ? "gm" : "gm" + std::to_string(level); }
std::string solutionResourceName(int level) { return "so" + std::to_string(level == 0 ? 1 : level); }
std::string olderBoardResourceName(int level) { return "gamesave" + std::to_string(level == 0 ? 1 : level); }
std::string olderSolutionResourceName(int level) { return "solu" + std::to_string(level == 0 ? 1 : level); }

std::string designerLevelFileName(int level) { return "gm" + std::to_string(level) + ".bytes"; }
std::string designerSolutionFileName(int level) { return "so" + std::to_string(level) + ".bytes"; }
std::string boardSnapshotFileName() { return "gs0.bytes"; }
std::string authoringBoardCopyName(int level) { return "gamesave" + std::to_string(level) + ".bytes"; }
std::string authoringSolutionCopyName(int level) { return "so" + std::to_string(level) + ".bytes"; }
std::string olderAuthoringSolutionCopyName(int level) { return "solu" + std::to_string(level) + ".bytes"; }

std::optional<std::filesystem::path> joinFileName(const std::filesystem::path& folder, std::string_view name) {
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return std::nullopt;
    if (folder.empty()) return std::filesystem::path(name);
    return folder / std::filesystem::path(name);
}

std::filesystem::path designerLevelPath(int level, const PlatformIdentity& platform,
                                                       const std::filesystem::path& dataFolder,
                                                       const std::filesystem::path& designerFolder) {
    const bool inData = platform.platform == Platform::Android;
    return *joinFileName(inData ? dataFolder : designerFolder, designerLevelFileName(level));
}

std::filesystem::path designerSolutionPath(int level, const PlatformIdentity& platform,
                                                          const std::filesystem::path& dataFolder,
                                                          const std::filesystem::path& designerFolder) {
    const bool inData = platform.platform != Platform::Other;
    return *joinFileName(inData ? dataFolder : designerFolder, designerSolutionFileName(level));
}

std::filesystem::path boardSnapshotPath(const PlatformIdentity& platform,
                                                       const std::filesystem::path& dataFolder,
                                                       const std::filesystem::path& designerFolder) {
    const bool inData = platform.platform != Platform::Other;
    return *joinFileName(inData ? dataFolder : designerFolder, boardSnapshotFileName());
}

bool readsDesignerCopies(const PlatformIdentity& platform, bool designMode) {
    return designMode || (platform.platform == Platform::Other && platform.authoring);
}

std::filesystem::path authoringFolder(const std::filesystem::path& designerDir) {
  return designerDir / std::filesystem::path(std::string(kAuthoringFolder));
}

}  // namespace fontanal
