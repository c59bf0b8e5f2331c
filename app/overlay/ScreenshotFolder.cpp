/*
 * Names and writes screenshots. SaveNow turns the computer's clock into a local time and hands it
 * to Save, which makes the folder, asks NextFile for a free name and lets the window write the PNG
 * there. A failure is printed and returned as an empty optional, not thrown by the checks made
 * here.
 */
#include "app/overlay/ScreenshotFolder.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <system_error>

#include "backends/sdl2/GameWindow.h"

namespace overlay {

std::filesystem::path ScreenshotFolder::NextFile(platform::LocalTime now) const {
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day date{day};
    // What is left after taking off the day is the time of day, cut to whole seconds because the
    // name carries no finer part.
    const std::chrono::hh_mm_ss clock{std::chrono::floor<std::chrono::seconds>(now - day)};
    char stem[48];
    std::snprintf(stem, sizeof stem, "screenshot-%04d%02u%02u-%02d%02d%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    std::filesystem::path file = folder_ / (std::string(stem) + ".png");
    std::error_code error;
    // The plain name counts as the first shot, so numbering starts at 2: with the plain name and
    // "-2" taken, the result ends in "-3". The error_code overload answers false when the lookup
    // fails, which ends the loop instead of throwing.
    for (int n = 2; std::filesystem::exists(file, error); ++n)
        file = folder_ / (std::string(stem) + "-" + std::to_string(n) + ".png");
    return file;
}

std::optional<std::filesystem::path> ScreenshotFolder::Save(const sdl2::GameWindow& window,
                                                            platform::LocalTime now) const {
    std::error_code made;
    std::filesystem::create_directories(folder_, made);
    // The error code is tested, not the return value: create_directories also returns false when
    // the folder already exists.
    if (made) {
        std::fprintf(stderr, "bubbletea: no screenshot: %s: %s\n", folder_.c_str(), made.message().c_str());
        return std::nullopt;
    }
    // Asked for after the folder is made and right before writing, since the free name depends on
    // the files there at that moment.
    const std::filesystem::path file = NextFile(now);
    std::string error;
    if (!window.SavePng(file.string(), error)) {
        std::fprintf(stderr, "bubbletea: no screenshot: %s\n", error.c_str());
        return std::nullopt;
    }
    std::printf("bubbletea: screenshot saved to %s\n", file.c_str());
    // stdout may be buffered when it is not a terminal; flushing lets a reader see the line at
    // once.
    std::fflush(stdout);
    return file;
}

std::optional<std::filesystem::path> ScreenshotFolder::SaveNow(const sdl2::GameWindow& window) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, while chrono wants the calendar numbers:
    // tm_mon 0 becomes month 1.
    const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                           std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                           std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    const platform::LocalTime at = std::chrono::local_days(date) + std::chrono::hours(local.tm_hour) +
                                   std::chrono::minutes(local.tm_min) + std::chrono::seconds(local.tm_sec);
    return Save(window, at);
}

}  // namespace overlay
