// Runtime folders made of empty files: finding a runtime looks only at the names of its
// libraries, so an empty file is found like a real library.
#pragma once

#include <filesystem>
#include <string>

namespace zemra::test {

// The JVM library of one kind relative to a home: bin\<kind>\jvm.dll; lib/<kind>/libjvm.so.
std::filesystem::path jvmLibraryOf(const std::string& kind);

// Lays out a runtime home: the Java library (bin\java.dll; lib/libjava.so) and an empty JVM
// library for each kind in `kinds` ("client server"). No kinds gives a home without a JVM.
void makeFakeRuntime(const std::filesystem::path& home, const std::string& kinds);

}  // namespace zemra::test
