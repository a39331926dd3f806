#pragma once

// The folders and programs the tests use. Their values are written into one
// small generated source of the build folder (tests/CMakeLists.txt): as text
// in a header or on the command line they would make every source that sees
// them differ between two build folders (a fresh clone, a second worktree),
// and those would then all miss the compiler cache.
namespace testpaths
{
extern const char* const testOutputDir;
extern const char* const sourceDir;
extern const char* const simulatedProgram;
extern const char* const productProgram;
extern const char* const modelServiceDemoProgram;

// How many times longer a test waits for a condition in this build than in
// a plain one: the sanitizers slow the program and the simulated unit by
// several times, and a deadline that holds on a loaded 2-core machine would
// otherwise run out before a correct program gets there.
extern const int waitScale;
}

#define TARQON_TEST_OUTPUT_DIR (testpaths::testOutputDir)
#define TARQON_SOURCE_DIR (testpaths::sourceDir)
#define TARQON_SIMULATED_PROGRAM (testpaths::simulatedProgram)
#define TARQON_PRODUCT_PROGRAM (testpaths::productProgram)
#define TARQON_MODEL_SERVICE_DEMO_PROGRAM (testpaths::modelServiceDemoProgram)
