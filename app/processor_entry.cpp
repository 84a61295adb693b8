// The entry of the 32-bit x86 programs, which hold two copies of the same
// program (cmake/sse2_copy.cmake): one that runs on any i386 processor and
// one compiled for SSE2, whose vector registers hold a 64-bit square set
// whole. It starts the SSE2 copy where the processor has SSE2. Both copies
// search the same trees and write the same output.
int TarnMainPortable(int argc, char** argv);
int TarnMainSse2(int argc, char** argv);

// Realigns the stack first: the SSE2 copy may keep 16-byte values on it,
// whatever alignment the system starts the program with.
__attribute__((force_align_arg_pointer)) int main(int argc, char** argv) {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse2") ? TarnMainSse2(argc, argv) : TarnMainPortable(argc, argv);
}
