#pragma once

namespace gridlet::persistence {

// Every key the game keeps in the preference store. Integers and floats are 32-bit; booleans
// are the integers 1 and 0 and read as true only when exactly 1.

/// int, default 0: best score ever, written when a game ends.
inline constexpr const char* BEST_SCORE_PREFS = "BEST_SCORE_PREFS";
/// int, default 0: the introduction tutorial has been shown.
inline constexpr const char* INITIAL_TUTORIAL_SHOWN_PREFS = "INITIAL_TUTORIAL_SHOWN_PREFS";
/// int, default 1: sound effects on.
inline constexpr const char* SOUND_ENABLED_PREFS = "SOUND_ENABLED_PREFS";
/// int, default 1: music on.
inline constexpr const char* MUSIC_ENABLED_PREFS = "MUSIC_ENABLED_PREFS";
/// string, absent until the first save: the saved game session as JSON; empty means none.
inline constexpr const char* GAME_SESSION_DATA_PREF = "GAME_SESSION_DATA_PREF";
/// int, default 0: analytics counter of holder uses in the current session.
inline constexpr const char* SAFE_BOX_USED_IN_CURRENT_SESSION_PREF =
    "SAFE_BOX_USED_IN_CURRENT_SESSION_PREF";
/// float seconds, default 0: analytics counter of the game session's duration.
inline constexpr const char* GAME_SESSION_DURATION_PREF = "GAME_SESSION_DURATION_PREF";
/// int, default 0: analytics counter of game overs with a best score in a row.
inline constexpr const char* BEST_SCORE_GAME_OVER_DIALOG_IN_ROW_PREF =
    "BEST_SCORE_GAME_OVER_DIALOG_IN_ROW_PREF";
/// int, default 0: analytics counter of game overs with a best score.
inline constexpr const char* BEST_SCORE_GAME_OVER_DIALOG_TIMES_PREF =
    "BEST_SCORE_GAME_OVER_DIALOG_TIMES_PREF";
/// ints, absent until the first windowed run ends: the window's place and size as a plain
/// window, in screen coordinates, and whether it was full screen or maximised. Fitted to the
/// displays when read, so no value can put the window out of sight.
inline constexpr const char* WINDOW_X_PREFS = "WINDOW_X_PREFS";
inline constexpr const char* WINDOW_Y_PREFS = "WINDOW_Y_PREFS";
inline constexpr const char* WINDOW_WIDTH_PREFS = "WINDOW_WIDTH_PREFS";
inline constexpr const char* WINDOW_HEIGHT_PREFS = "WINDOW_HEIGHT_PREFS";
inline constexpr const char* WINDOW_FULLSCREEN_PREFS = "WINDOW_FULLSCREEN_PREFS";
inline constexpr const char* WINDOW_MAXIMIZED_PREFS = "WINDOW_MAXIMIZED_PREFS";

}  // namespace gridlet::persistence
