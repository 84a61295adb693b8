// Fixture of the link check: the header board/sub/nested.h includes.
#pragma once
