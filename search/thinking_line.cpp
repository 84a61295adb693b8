// The thinking line: the head of figures, the moves of the line and the
// mark of a line cut short by an exact table hit.
#include "search/thinking_line.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "board/move_text.h"
#include "search/search_thread.h"

namespace {

int ScoreField(int score, const ThinkingStyle& style) {
  if (!style.mate_in_moves) return score;
  if (score > MATE_THRESHOLD) {
    const int moves = (MATE_SCORE - score + 1) / 2;
    return 100000 + (moves > 0 ? moves : 0);
  }
  if (score < -MATE_THRESHOLD) {
    const int moves = (MATE_SCORE + score) / 2;
    return -100000 - (moves > 0 ? moves : 0);
  }
  return score;
}

}  // namespace

char* FormatThinkingLine(const ThinkingReport& report, const ThinkingStyle& style, long time, char* buffer) {
  char head[80];
  std::snprintf(head, sizeof(head), "  %d %d %ld %" PRId64, report.depth, ScoreField(report.score, style),
                time, report.nodes);
  const Move* const line = report.line;
  char moves[PV_LENGTH * 8 + 4];
  size_t length = 0;
  int i = 0;
  while (i < PV_LENGTH && line[i] != 0) {
    char text[16];
    if (style.castling_as_king_move) CoordinateText(line[i], text);
    else MoveText(line[i], text);
    const size_t n = std::strlen(text);
    if (length + n + 1 >= sizeof(moves) - 2) break;
    moves[length++] = ' ';
    std::memcpy(moves + length, text, n);
    length += n;
    ++i;
  }
  // A line cut short by an exact table hit carries the mark after its end.
  if (!style.moves_only && i + 1 < PV_LENGTH && line[i] == 0 && line[i + 1] == PV_HASH_MARK) {
    moves[length++] = ' ';
    moves[length++] = '!';
  }
  moves[length] = '\0';
  std::snprintf(buffer, THINKING_LINE_SIZE, "%s%s", head, moves);
  return buffer;
}
