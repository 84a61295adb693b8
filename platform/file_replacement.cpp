// A file replaced through a new file beside it and a rename.
#include "platform/file_replacement.h"

#include <cstring>

bool BeginReplacement(FileReplacement& out, const char* name, FileRefusal* refusal) {
  static const char kSuffix[] = ".tmp";
  out.file = nullptr;
  out.name = name;
  *refusal = CheckReplaceable(name);
  if (*refusal != FileRefusal::NONE) return false;
  *refusal = FileRefusal::CANNOT_OPEN;
  const size_t length = std::strlen(name);
  if (length + sizeof kSuffix > sizeof out.new_name) return false;
  std::memcpy(out.new_name, name, length);
  std::memcpy(out.new_name + length, kSuffix, sizeof kSuffix);
  out.file = CreateRegularFile(out.new_name);
  if (!out.file) return false;
  *refusal = FileRefusal::NONE;
  return true;
}

bool FinishReplacement(FileReplacement& out, bool written) {
  bool ok = written && SyncFile(out.file);
  // Closed before the rename or the removal, which Windows refuses on an
  // open file.
  if (std::fclose(out.file) != 0) ok = false;
  out.file = nullptr;
  if (ok && RenameOver(out.new_name, out.name)) return true;
  std::remove(out.new_name);
  return false;
}
