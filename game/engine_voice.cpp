// The default programs' voice and the choice of the voice in use.
#include "game/engine_voice.h"

#include <cstdio>

#include "board/move_text.h"
#include "game/engine_state.h"
#include "platform/platform.h"
#include "search/thinking_line.h"

namespace {

void DefaultThinking(const ThinkingReport& report) {
  // A line is heard once: the end of an iteration repeats it.
  if (report.event == ThinkingEvent::ITERATION_END) return;
  // The search's own centipawns, castling as O-O, the table's mark, no time.
  const ThinkingStyle style = {0, 0, 0};
  char line[THINKING_LINE_SIZE];
  std::printf("%s\n", FormatThinkingLine(report, style, 0, line));
}

int DefaultLineWaiting() { return InputWaiting(front_end); }

const EngineVoice* voice = &DEFAULT_VOICE;

}  // namespace

void XboardError(const char* message) { std::printf(front_end ? "tellusererror %s\n" : "%s\n", message); }

const EngineVoice DEFAULT_VOICE = {DefaultThinking,
                                   nullptr,
                                   DefaultLineWaiting,
                                   XboardError,
                                   MoveText,
                                   InputCanBePolled,
                                   {"%s (%s)\n", false, false, false},
                                   {false, false}};

void UseEngineVoice(const EngineVoice& chosen) { voice = &chosen; }

const EngineVoice& CurrentVoice() { return *voice; }
