// The test programs' precompiled Qt headers are made as this file is
// compiled (tests/CMakeLists.txt): a target needs a source of its own.
