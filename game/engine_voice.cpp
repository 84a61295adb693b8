// The default programs' voice and the choice of the voice in use.
#include "game/engine_voice.h"

#include <cstdarg>
#include <cstdio>

#include "board/move_text.h"
#include "game/engine_state.h"
#include "platform/platform.h"
#include "search/thinking_line.h"

namespace {

void DefaultThinking(void*, const ThinkingReport& report) {
  // A line is heard once: the end of an iteration repeats it.
  if (report.event == ThinkingEvent::ITERATION_END) return;
  // The search's own centipawns, castling as O-O, the table's mark, no time.
  const ThinkingStyle style = {0, 0, 0};
  char line[THINKING_LINE_SIZE];
  std::printf("%s\n", FormatThinkingLine(report, style, 0, line));
}

int DefaultLineWaiting(void*) { return InputWaiting(front_end); }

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

int VoiceLineWaiting(const VoiceInUse& in_use) { return in_use.voice->line_waiting(in_use.listener); }

void VoiceThinking(const VoiceInUse& in_use, const ThinkingReport& report) {
  in_use.voice->thinking(in_use.listener, report);
}

void VoiceRootMove(const VoiceInUse& in_use, int depth, Move move, int number) {
  if (in_use.voice->root_move) in_use.voice->root_move(in_use.listener, depth, move, number);
}

void ReportError(EngineOutput& output, const char* format, ...) {
  char message[1000];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  // In the protocol's form: xboard's "tellusererror", UCI's "info string".
  output.voice.voice->error(message);
  AppendError(output.files, message);
}
