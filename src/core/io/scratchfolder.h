#pragma once
// A private folder (owner only, unpredictable name) for files a command makes on its way, removed
// on every way out.

#include "platform/oslayer.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace qrvn::core {

class ScratchFolder
{
public:
    /// A new folder "PREFIX-XXXXXX" in the system's temporary folder; path() is empty when none
    /// could be made.
    explicit ScratchFolder(std::string_view prefix)
    {
        std::error_code ec;
        const auto temp = std::filesystem::temp_directory_path(ec);
        if (ec)
            return;
        m_path = os::createPrivateFolder(temp, std::string(prefix) + "-");
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace qrvn::core
