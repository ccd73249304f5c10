/*
 * Supplies the shared test setup: an application running on a headless backend, and a form whose
 * handlers turn mouse, key and activation events into strings. Tests queue input on the backend,
 * run the application, then compare the form's log with an expected sequence.
 */
#pragma once

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tanglepath::test {

// A window with one image control that logs what its handlers see.
class LoggingForm : public platform::Form {
public:
    LoggingForm(platform::Application& app, std::string caption = "Main", int width = 200,
                int height = 100)
        : Form(app, std::move(caption), width, height) {
        Button = Create<platform::Image>(nullptr, platform::Rect{10, 10, 50, 30});
        Button->OnMouseDown = [this](platform::MouseButton b, platform::ShiftState, int, int) {
            Log.push_back("down:" + Name(b));
        };
        Button->OnMouseUp = [this](platform::MouseButton b, platform::ShiftState, int, int) {
            Log.push_back("up:" + Name(b));
        };
        Button->OnClick = [this] {
            Log.push_back("click");
            // Calling an empty std::function throws, so the hook is optional; it runs after the
            // click is logged.
            if (OnButtonClick) {
                OnButtonClick();
            }
        };
        OnKeyDown = [this](int key, platform::ShiftState) {
            // Keys are logged by number, so the left arrow appears as "key:37".
            Log.push_back("key:" + std::to_string(key));
        };
        OnActivate = [this] { Log.push_back("activate"); };
    }

    static std::string Name(platform::MouseButton b) {
        switch (b) {
        case platform::MouseButton::Left:
            return "left";
        case platform::MouseButton::Right:
            return "right";
        case platform::MouseButton::Middle:
            return "middle";
        }
        // Reached only by a value outside the three enumerators.
        return "?";
    }

    platform::Image* Button = nullptr;
    std::function<void()> OnButtonClick;
    std::vector<std::string> Log;
};

struct Headless {
    // Must stay above App, which is constructed from it; members are destroyed in reverse, so the
    // backend also outlives the application.
    platform::HeadlessBackend Backend;
    platform::Application App{Backend};
};

} // namespace tanglepath::test
