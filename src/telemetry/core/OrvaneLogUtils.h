#pragma once
// The kit's log lines, written to the engine's log. With a colour the line is wrapped in a
// rich-text colour tag: "<color=#ecbd77> text </color>".

#include <atomic>
#include <exception>
#include <string>
#include <string_view>

class OrvaneLogUtils {
public:
    static constexpr std::string_view CoreColor = "#ecbd77";       // core modules
    static constexpr std::string_view AnalyticsColor = "#35adcf";  // analytics modules

    static inline std::atomic<bool> EnableLog{true};

    static void Info(std::string_view info, std::string_view color = {});
    static void Warning(std::string_view info, std::string_view color = {});
    static void Error(std::string_view info, std::string_view color = {});
    // Exceptions are written by their message; a bundle of several is written one per line.
    static void Warning(const std::exception& e, std::string_view color = {});
    static void Error(const std::exception& e, std::string_view color = {});
    static void Error(const std::exception_ptr& e, std::string_view color = {});
    static void Warning(const std::exception_ptr& e, std::string_view color = {});

    // The text written for `info` with `color` (no tag when the colour is empty).
    static std::string Format(std::string_view info, std::string_view color);
    // The message of any thrown value.
    static std::string Describe(const std::exception_ptr& e);
};
