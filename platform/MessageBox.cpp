// SPDX-License-Identifier: MIT
#include "platform/MessageBox.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kurvex {

namespace {
// Empty until setBoxPresenter installs one, which sends showBox to its standard-error fallback.
BoxPresenter &presenter()
{
    static BoxPresenter p;
    return p;
}
} // namespace

BoxPresenter setBoxPresenter(BoxPresenter p)
{
    // Passing an empty presenter restores the fallback. The caller can reinstall the returned one
    // later.
    std::swap(presenter(), p);
    return p;
}

void showBox(const BoxRequest &request)
{
    if (presenter()) {
        presenter()(request);
        return;
    }
    // The icon and owner are dropped here.
    std::fprintf(stderr, "[%s] %s\n", request.title.c_str(), request.text.c_str());
}

std::string programFileName()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, "kurvex" is used instead.
    return ec ? std::string("kurvex") : exe.filename().string();
}

} // namespace kurvex
