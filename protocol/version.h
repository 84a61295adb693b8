// The engine's version, shown in its banner, its feature announcement and
// by --version.
#pragma once

constexpr char ENGINE_VERSION[] = "0.90 JA";
