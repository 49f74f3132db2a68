// SPDX-License-Identifier: MIT
#pragma once
// The one seam through which every message box of the program goes. The program
// installs a presenter that shows a real modal box; tests install a recorder that
// answers at once. Without a presenter a box is written to standard error, so nothing
// can ever block unattended.
#include <functional>
#include <string>

namespace kurvex {

enum class BoxIcon { None, Error };
enum class BoxOwner { None, ActiveWindow };

struct BoxRequest {
    std::string title; // UTF-8
    std::string text;  // UTF-8
    BoxIcon icon = BoxIcon::None;
    BoxOwner owner = BoxOwner::None;
    friend bool operator==(const BoxRequest &, const BoxRequest &) = default;
};

using BoxPresenter = std::function<void(const BoxRequest &)>;

// Installs the presenter for all later boxes and returns the one it replaces.
BoxPresenter setBoxPresenter(BoxPresenter presenter);

// Shows one box with a single OK button and returns when it is closed.
void showBox(const BoxRequest &request);

// The running program's file name without its folder.
std::string programFileName();

} // namespace kurvex
