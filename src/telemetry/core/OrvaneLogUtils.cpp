/*
 * Writes the kit's messages and exceptions to the engine log, dropping them while EnableLog is
 * off. The exception overloads reduce a failure to text and end in the string_view overloads,
 * which apply the colour. Error and its exception_ptr form call each other, so a nested failure is
 * unwrapped level by level.
 */
#include "telemetry/core/OrvaneLogUtils.h"

#include "engine/core/Log.h"
#include "telemetry/core/AggregateException.h"
#include "telemetry/core/OrvaneNetUtils.h"
#include "telemetry/core/ThreadException.h"

std::string OrvaneLogUtils::Format(std::string_view info, std::string_view color) {
    if (color.empty()) return std::string(info);
    std::string out;
    // The tag text adds 18 characters (7 + 2 + 9), so 20 spare ones avoid a second allocation.
    out.reserve(info.size() + color.size() + 20);
    out.append("<color=").append(color).append("> ").append(info).append(" </color>");
    return out;
}

void OrvaneLogUtils::Info(std::string_view info, std::string_view color) {
    if (EnableLog) engine::Log::Info(Format(info, color));
}

void OrvaneLogUtils::Warning(std::string_view info, std::string_view color) {
    if (EnableLog) engine::Log::Warning(Format(info, color));
}

void OrvaneLogUtils::Error(std::string_view info, std::string_view color) {
    if (EnableLog) engine::Log::Error(Format(info, color));
}

void OrvaneLogUtils::Warning(const std::exception& e, std::string_view color) { Warning(std::string_view(e.what()), color); }

void OrvaneLogUtils::Error(const std::exception& e, std::string_view color) {
    // Work cut short by a normal quit is said, but is no error.
    const auto* handOff = dynamic_cast<const ThreadException*>(&e);
    const auto* request = dynamic_cast<const OrvaneConnectionException*>(&e);
    if ((handOff && handOff->Quitting()) || (request && request->Cancelled)) {
        Info(std::string_view(e.what()), color);
        return;
    }
    if (const auto* bundle = dynamic_cast<const AggregateException*>(&e)) {
        // Each inner failure goes back through the checks above, so a cancelled request inside a
        // bundle is still written as information.
        for (const auto& inner : bundle->InnerExceptions) Error(inner, color);
        return;
    }
    Error(std::string_view(e.what()), color);
}

void OrvaneLogUtils::Error(const std::exception_ptr& e, std::string_view color) {
    if (!e) return;
    try {
        // Rethrowing is the way to recover the real type, which the casts in Error depend on.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Error(ex, color);
    } catch (...) {
        Error(std::string_view("unknown exception"), color);
    }
}

void OrvaneLogUtils::Warning(const std::exception_ptr& e, std::string_view color) {
    // Unlike Error, this writes a bundle as one line holding only its general message.
    if (e) Warning(std::string_view(Describe(e)), color);
}

std::string OrvaneLogUtils::Describe(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}
