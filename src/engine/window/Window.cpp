/*
 * Opens an SDL window with an OpenGL context and ties it to an engine's frame. Attach adds three
 * hooks: Poll turns SDL events into engine input, Clear prepares the framebuffer before rendering,
 * and Present saves a requested screenshot and then swaps buffers. Clear and Present both skip
 * frames the engine does not draw, so a screenshot path stays pending until a drawn one. The GL
 * calls work on the context that the constructor made current.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {
namespace {

// The window built last. The destructor resets it only if it still points to the window being
// destroyed, so closing an older window leaves a newer one current.
Window* g_window = nullptr;

// Works on scancodes, which are physical key positions, so W, A, S and D keep their places on
// other keyboard layouts. Left and right modifiers share one key, as do both Enter keys.
Key MapKey(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_F1: return Key::F1;
        case SDL_SCANCODE_F2: return Key::F2;
        case SDL_SCANCODE_F3: return Key::F3;
        case SDL_SCANCODE_F4: return Key::F4;
        case SDL_SCANCODE_F5: return Key::F5;
        case SDL_SCANCODE_F12: return Key::F12;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Key::Shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return Key::Ctrl;
        default: return Key::Unknown;
    }
}

}  // namespace

static Key MapPadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
        case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
        // The D-pad reports the same keys as the keyboard arrows, so code that handles arrows
        // serves both.
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
        default: return Key::Unknown;
    }
}

// Keeps the SDL types out of the header. padStick remembers both axes because SDL reports them one
// event at a time, while the input takes the whole stick.
struct Window::Impl {
    SDL_Window* window = nullptr;
    glm::vec2 padStick{0.0f};
    SDL_GLContext context = nullptr;
};

Window::Window(const WindowOptions& options) : _impl(std::make_unique<Impl>()) {
    // Quit signals are ours (QuitSignals), the same in every mode.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(std::string("cannot open a window: ") + SDL_GetError());
    // Game controllers are welcome but not needed: without the subsystem there is no pad.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Info(std::string("No game controllers: ") + SDL_GetError());
    // The GL driver too stays loaded until the process ends: SDL unloads it with the last GL
    // window, and a process that opens a second window (the lab's pictures, tests) would leave
    // the first driver's allocations behind as anonymous leaks. One load of our own keeps it.
    static bool glLoaded = false;
    if (!glLoaded) glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    // The attributes must be set before the window is created, since SDL chooses the pixel format
    // and context from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // With high-DPI allowed the framebuffer can be larger than the window, so size() and
    // drawableSize() are not interchangeable.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    // The destructor does not run for a constructor that throws, so each failure path gives back
    // the video subsystem, and the window once there is one.
    if (!_impl->window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(std::string("cannot open a window: ") + SDL_GetError());
    }
    _impl->context = SDL_GL_CreateContext(_impl->window);
    if (!_impl->context) {
        SDL_DestroyWindow(_impl->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
    }
    SDL_GL_MakeCurrent(_impl->window, _impl->context);
    // The swap interval belongs to the current context, so this has to follow MakeCurrent. A
    // vSyncCount above 1 still waits for one refresh only.
    SDL_GL_SetSwapInterval(Application::vSyncCount() > 0 ? 1 : 0);
    // SDL may begin with text input on; turning it off leaves text events to those who call
    // StartTextInput.
    SDL_StopTextInput();
    // Set last, so a constructor that throws leaves the previous window current.
    g_window = this;
}

Window::~Window() {
    // The hooks capture this window, so they must go before its members do.
    Detach();
    if (g_window == this) g_window = nullptr;
    SDL_GL_DeleteContext(_impl->context);
    SDL_DestroyWindow(_impl->window);
    // The video subsystem stays up until the process ends: shutting it down unloads the GL
    // driver, which then shows up as anonymous leaks in sanitizer runs.
}

Window* Window::Current() { return g_window; }

// Moves the window to this engine, leaving the earlier one first. The hooks hold a bare pointer to
// the window, so they must be removed, by Detach or the destructor, before it goes away.
void Window::Attach(Engine& engine) {
    Detach();
    _engine = &engine;
    // A screenshot asked for before attaching had no engine to tell, so the request for a drawn
    // frame is made up for here.
    if (screenshotPending()) engine.DrawFrame();
    _hooks[0] = engine.AddHook(Engine::Phase::Input, Engine::HookSlot::WindowEvents, [this] { Poll(*_engine); });
    _hooks[1] = engine.AddHook(Engine::Phase::Render, Engine::HookSlot::ClearFrame, [this] { Clear(); });
    _hooks[2] = engine.AddHook(Engine::Phase::EndOfFrame, Engine::HookSlot::Present, [this] { Present(); });
}

void Window::Detach() {
    // With no current engine the stored pointer may be dangling, so it is cleared without touching
    // the hooks.
    if (!_engine || !Engine::HasCurrent()) {
        _engine = nullptr;
        return;
    }
    for (auto id : _hooks) _engine->RemoveHook(id);
    _engine = nullptr;
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_impl->window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    return {w, h};
}

void Window::StartTextInput() { SDL_StartTextInput(); }
void Window::StopTextInput() { SDL_StopTextInput(); }

// Drains the whole SDL queue in order. Pointer positions stay in logical window units with the
// origin at the top left; UISystem::WindowToScreen converts them later. The mouse is pointer 0 and
// fingers start at 1.
void Window::Poll(Engine& engine) {
    Input& in = engine.input();
    const glm::vec2 scale{1.0f, 1.0f};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: engine.RequestQuit(); break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also report a touch as a mouse event; those are dropped here, or one
                // touch would arrive as two pointers.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    in.InjectPointer(PointerPhase::Down, glm::vec2(e.button.x, e.button.y) * scale, 0);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    in.InjectPointer(PointerPhase::Up, glm::vec2(e.button.x, e.button.y) * scale, 0);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    in.InjectPointer(PointerPhase::Move, glm::vec2(e.motion.x, e.motion.y) * scale, 0);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Finger positions come as fractions of the window: (0.5, 0.25) in a 540x960
                // window is (270, 240).
                const glm::vec2 p{e.tfinger.x * static_cast<float>(size().x), e.tfinger.y * static_cast<float>(size().y)};
                const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                           : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
                // The added 1 keeps every finger apart from the mouse's 0: finger id 3 becomes
                // pointer 4.
                in.InjectPointer(phase, p, 1 + static_cast<int>(e.tfinger.fingerId & 0xffff));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                in.InjectKey(MapKey(e.key.keysym.scancode), e.type == SDL_KEYDOWN, e.key.repeat != 0);
                break;
            case SDL_TEXTINPUT: in.InjectText(e.text.text); break;
            case SDL_CONTROLLERDEVICEADDED:
                // SDL sends axis and button events only for opened controllers. Here "which" is a
                // device index, while in the removal event it is an instance id, hence the
                // different lookup.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                    Log::Info(std::string("Game controller: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(pad);
                // Centres the stick, or a pad unplugged while tilted would leave its last
                // direction in force.
                _impl->padStick = {0.0f, 0.0f};
                in.InjectPadStick(_impl->padStick);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                // The axis runs from -32768 to 32767, so the lowest value divides to just under -1
                // and is clamped.
                const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) _impl->padStick.x = v;
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) _impl->padStick.y = -v;  // SDL's y points down
                in.InjectPadStick(_impl->padStick);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                in.InjectKey(MapPadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_APP_WILLENTERBACKGROUND: engine.NotifyPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: engine.NotifyPause(false); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Application::SetFocused(true);
                        engine.NotifyFocus(true);
                        break;
                    // Losing focus only notifies; minimizing is what signals a pause.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        Application::SetFocused(false);
                        engine.NotifyFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED: engine.NotifyPause(true); break;
                    case SDL_WINDOWEVENT_RESTORED: engine.NotifyPause(false); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

// Holds a single path: a second request before the next drawn frame replaces the first, and an
// empty path means none is pending.
void Window::RequestScreenshot(const std::string& path) {
    _screenshotPath = path;
    if (_engine) _engine->DrawFrame();
}

void Window::Clear() {
    if (_engine && !_engine->drawsThisFrame()) return;
    const glm::ivec2 px = drawableSize();
    glViewport(0, 0, px.x, px.y);
    glClearColor(_clear.r, _clear.g, _clear.b, _clear.a);
    // glClear obeys the depth mask, so depth writes left off by an earlier pass would keep the old
    // depth values.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Reads the back buffer, whose contents are undefined after a swap, so call it once the frame is
// drawn and before it is presented.
bool Window::SaveScreenshot(const std::string& path) const {
    const glm::ivec2 px = drawableSize();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(px.x) * static_cast<std::size_t>(px.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, px.x, px.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; PNG's at the top.
    const std::size_t row = static_cast<std::size_t>(px.x) * 4;
    // With a height of 960, output row 0 is copied from row 959.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < px.y; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(px.y - 1 - y) * row, row,
                    flipped.data() + static_cast<std::size_t>(y) * row);
    // Blending can leave any alpha in the framebuffer; forcing 255 keeps the picture from having
    // see-through parts.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return WritePng(path, px.x, px.y, flipped.data());
}

void Window::Present() {
    if (_engine && !_engine->drawsThisFrame()) return;  // a pending screenshot waits for a drawn frame
    if (!_screenshotPath.empty()) {
        if (SaveScreenshot(_screenshotPath)) {
            Log::Info("Screenshot written to " + _screenshotPath);
        } else {
            Log::Error("Screenshot could not be written to " + _screenshotPath);
            ++_screenshotFailures;
        }
        // Cleared after a failure too, so a bad path counts once instead of being tried again
        // every frame.
        _screenshotPath.clear();
    }
    SDL_GL_SwapWindow(_impl->window);
}

// Returns false if encoding fails or AtomicFile reports an error, which is logged here; other
// exceptions pass through. The pixels must be tightly packed, as the stride is width * 4, or 2160
// bytes for a width of 540.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    // Encoded in memory and written whole: a full disk is a failure, not a cut picture.
    std::string png;
    // Captures nothing, so it converts to the plain function pointer stb needs; the target string
    // travels through the context argument.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, width, height, 4, rgba, width * 4) == 0) return false;
    try {
        AtomicFile::Write(path, png);
        return true;
    } catch (const AtomicFileError& e) {
        Log::Error(e.what());
        return false;
    }
}

}  // namespace engine
