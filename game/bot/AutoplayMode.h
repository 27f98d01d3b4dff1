#pragma once
// `pinwheel --autoplay`: the solver bot plays; `--autoplay=human`: the
// human-like player (HumanPlayer.h) plays instead, in level mode.
//
//   --autoplay                         plays on from the saved progress, on
//                                      screen (or headless with --frames)
//   --autoplay --level N               plays level N from its first wheel,
//                                      a fresh attempt after each failure;
//                                      prints "level N cleared in K attempts"
//                                      (exit 0) or "level N not cleared after
//                                      K attempts" (exit 1)
//   --autoplay --all-levels            every level (or --from A --to B), one
//                                      line each and "M/T levels cleared";
//                                      exit 0 only when all are cleared
//   --autoplay --endless               plays endless mode until the first
//                                      failure; prints "endless score S,
//                                      stage K"; --runs N plays N runs
//                                      under seeds --seed, --seed + 1, …;
//                                      --plot PATH draws them into a PNG
//   --attempts K                       attempts per level (default 10)
//   --failed-replays DIR               each failed attempt written to DIR
//                                      as a replay (level-N-attempt-K.replay)
//   --report PATH                      with --level or --all-levels: plays
//                                      exactly --attempts attempts of each
//                                      level, watching the revive video, and
//                                      writes the difficulty report to PATH
//                                      (DifficultyReport.h), a line each on
//                                      the way; exit 1 if a pin or an
//                                      attempt hung
//
// --level sets the unlocked level in the data folder in use, so it is meant
// with --data. Headless runs go as fast as the machine allows.
namespace pw {
class App;
struct Settings;
}

/// The mode's entry point (its row in main()'s table).
int autoplayMode(pw::App& app);
/// Checks the numbers and combinations of the mode's flags before anything is
/// opened; prints what is wrong and returns the exit code (0 when all is well).
int autoplayCheck(const pw::Settings& settings);
