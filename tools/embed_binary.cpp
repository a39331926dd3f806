// Build-time tool: writes a C++ source and header that hold files as byte
// arrays. Usage: embed_binary <out.cpp> <out.h> <namespace> <name>=<file>...
// An <out.h> of "-" writes no header (the build writes its own beforehand).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

int main (int argc, char** argv)
{
    if (argc < 5)
    {
        std::cerr << "usage: embed_binary <out.cpp> <out.h> <namespace> <name>=<file>...\n";
        return 2;
    }
    const std::string cppPath = argv[1], headerPath = argv[2], ns = argv[3];

    std::ostringstream header, source;
    header << "#pragma once\n#include <cstddef>\n\nnamespace " << ns << "\n{\n";
    source << "#include <cstddef>\n\nnamespace " << ns << "\n{\n";

    for (int i = 4; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const auto eq = arg.find ('=');
        if (eq == std::string::npos)
        {
            std::cerr << "embed_binary: expected name=file, got " << arg << "\n";
            return 2;
        }
        const std::string name = arg.substr (0, eq), path = arg.substr (eq + 1);
        std::ifstream in (path, std::ios::binary);
        if (! in)
        {
            std::cerr << "embed_binary: cannot read " << path << "\n";
            return 1;
        }
        const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

        header << "extern const unsigned char " << name << "[];\nextern const std::size_t " << name << "Size;\n";
        source << "alignas(16) extern const unsigned char " << name << "[] = {";
        for (size_t b = 0; b < bytes.size(); ++b)
        {
            if (b % 24 == 0)
                source << "\n";
            source << static_cast<unsigned> (bytes[b]) << ",";
        }
        source << "0\n};\nextern const std::size_t " << name << "Size = " << bytes.size() << ";\n\n";
    }
    header << "}\n";
    source << "}\n";

    // Write only when the text changed, so that nothing rebuilds needlessly.
    auto writeIfChanged = [] (const std::string& path, const std::string& text) {
        std::ifstream old (path, std::ios::binary);
        if (old)
        {
            const std::string current ((std::istreambuf_iterator<char> (old)), std::istreambuf_iterator<char>());
            if (current == text)
                return true;
        }
        std::ofstream out (path, std::ios::binary | std::ios::trunc);
        out << text;
        return static_cast<bool> (out);
    };
    const bool headerWritten = headerPath == "-" || writeIfChanged (headerPath, header.str());
    return headerWritten && writeIfChanged (cppPath, source.str()) ? 0 : 1;
}
