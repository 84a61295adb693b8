// The default programs' voice and the choice of the voice in use.
#include "game/engine_voice.h"

#include <cstdarg>
#include <cstdio>

#include "board/move_text.h"
#include "platform/platform.h"
#include "search/thinking_line.h"

namespace {

void DefaultThinking(const EngineOutput&, const ThinkingReport& report) {
  // A line is heard once: the end of an iteration repeats it.
  if (report.event == ThinkingEvent::ITERATION_END) return;
  // The search's own centipawns, castling as O-O, the table's mark, no time.
  const ThinkingStyle style = {0, 0, 0};
  char line[THINKING_LINE_SIZE];
  std::printf("%s\n", FormatThinkingLine(report, style, 0, line));
}

int DefaultLineWaiting(const EngineOutput& output) { return InputWaiting(output.front_end); }

bool DefaultLinesNoticed(const EngineOutput&) { return InputCanBePolled(); }

}  // namespace

void XboardError(const EngineOutput& output, const char* message) {
  std::printf(output.front_end ? "tellusererror %s\n" : "%s\n", message);
}

const EngineVoice DEFAULT_VOICE = {DefaultThinking,
                                   nullptr,
                                   DefaultLineWaiting,
                                   XboardError,
                                   MoveText,
                                   DefaultLinesNoticed,
                                   {"%s (%s)\n", false, false, false},
                                   {false, false}};

int VoiceLineWaiting(const EngineOutput& output) { return output.voice.voice->line_waiting(output); }

void VoiceThinking(const EngineOutput& output, const ThinkingReport& report) {
  output.voice.voice->thinking(output, report);
}

void VoiceRootMove(const EngineOutput& output, int depth, Move move, int number) {
  if (output.voice.voice->root_move) output.voice.voice->root_move(output, depth, move, number);
}

bool VoiceLinesNoticed(const EngineOutput& output) { return output.voice.voice->lines_noticed(output); }

void ReportError(EngineOutput& output, const char* format, ...) {
  char message[1000];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  // In the protocol's form: xboard's "tellusererror", UCI's "info string".
  output.voice.voice->error(output, message);
  AppendError(output.files, message);
}
