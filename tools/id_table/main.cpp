// vermilion_id_table_gen <schemas.desc> <out.cpp> <schema> ...
// Writes the message-id table of the protocol schemas as C++ source: every member of every
// id enumeration (an enumeration named MSGID_*) with its value, its body class and its
// direction as the schema annotations give them, ordered by value and, among members of one
// value, in the order of the schemas given and of their declarations. The descriptor set is
// protoc's (--include_imports); the schemas are named as in the set ("protocol/module_core.proto")
// and taken in the order given. The client looks ids up in this table instead of building every
// schema's descriptors at start-up to read the annotations. A body class that no schema defines
// fails the build.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/unknown_field_set.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace gp = google::protobuf;

// The annotations' field numbers (catalogue.proto): the tool reads them as unknown fields of the
// options, so it needs no generated code of the schemas.
constexpr int kBodyField = 50001;
constexpr int kDirectionField = 50002;

struct Row {
    int value = 0;
    std::string member;
    std::string body;     // full name; empty when the member names none
    std::string cxxBody;  // the generated class, "::module_core::PBMsgLoginInfoReq"
    int direction = 0;    // catalogue.Direction
    std::size_t order = 0;
};

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string cxxName(const gp::Descriptor& type) {
    const std::string& package = type.file()->package();
    std::string local = type.full_name().substr(package.empty() ? 0 : package.size() + 1);
    std::replace(local.begin(), local.end(), '.', '_');
    std::string scope = package;
    std::string ns;
    for (std::size_t start = 0; start <= scope.size();) {
        std::size_t dot = scope.find('.', start);
        if (dot == std::string::npos) dot = scope.size();
        if (dot > start) ns += "::" + scope.substr(start, dot - start);
        start = dot + 1;
    }
    return ns + "::" + local;
}

std::string header(const std::string& schema) {
    return schema.substr(0, schema.size() - std::string(".proto").size()) + ".pb.h";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: vermilion_id_table_gen <schemas.desc> <out.cpp> <schema> ...\n";
        return 2;
    }
    gp::FileDescriptorSet set;
    {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in || !set.ParseFromIstream(&in)) {
            std::cerr << argv[1] << ": not a descriptor set\n";
            return 1;
        }
    }
    gp::DescriptorPool pool;
    std::map<std::string, const gp::FileDescriptorProto*> byName;
    for (const gp::FileDescriptorProto& file : set.file()) {
        if (pool.BuildFile(file) == nullptr) {
            std::cerr << file.name() << ": does not build\n";
            return 1;
        }
        byName[file.name()] = &file;
    }

    std::vector<Row> rows;
    std::vector<std::string> headers;
    bool failed = false;
    for (int a = 3; a < argc; ++a) {
        const std::string schema = argv[a];
        auto found = byName.find(schema);
        if (found == byName.end()) {
            std::cerr << schema << ": not in the descriptor set\n";
            return 1;
        }
        const gp::FileDescriptorProto& file = *found->second;
        headers.push_back(header(schema));
        for (const gp::EnumDescriptorProto& enumeration : file.enum_type()) {
            if (enumeration.name().rfind("MSGID_", 0) != 0) continue;
            for (const gp::EnumValueDescriptorProto& value : enumeration.value()) {
                Row row;
                // As the client keeps ids: 16 bits.
                row.value = static_cast<std::uint16_t>(value.number());
                row.member = value.name();
                row.order = rows.size();
                const gp::UnknownFieldSet& options = value.options().unknown_fields();
                for (int f = 0; f < options.field_count(); ++f) {
                    const gp::UnknownField& field = options.field(f);
                    if (field.number() == kBodyField &&
                        field.type() == gp::UnknownField::TYPE_LENGTH_DELIMITED) {
                        row.body = field.length_delimited();
                        // A plain name is a message of the enumeration's own package.
                        if (row.body.find('.') == std::string::npos)
                            row.body = file.package() + "." + row.body;
                        const gp::Descriptor* type = pool.FindMessageTypeByName(row.body);
                        if (type == nullptr) {
                            std::cerr << schema << ": " << file.package() << "." << value.name()
                                      << " names the body class " << row.body
                                      << ", which no schema defines\n";
                            failed = true;
                            continue;
                        }
                        row.cxxBody = cxxName(*type);
                        const std::string& bodySchema = type->file()->name();
                        if (std::find(headers.begin(), headers.end(), header(bodySchema)) ==
                            headers.end())
                            headers.push_back(header(bodySchema));
                    } else if (field.number() == kDirectionField &&
                               field.type() == gp::UnknownField::TYPE_VARINT) {
                        row.direction = static_cast<int>(field.varint());
                    }
                }
                rows.push_back(row);
            }
        }
    }
    if (failed) return 1;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.value < b.value; });

    std::ostringstream out;
    out << "// Generated by vermilion_id_table_gen from the protocol schemas; do not edit.\n"
        << "#include \"protocol/id_table.h\"\n\n";
    std::sort(headers.begin(), headers.end());
    for (const std::string& h : headers) out << "#include \"" << h << "\"\n";
    out << "\nnamespace protocol {\n\nnamespace {\n\nconstexpr IdEntry kIdTable[] = {\n";
    for (const Row& row : rows) {
        const char* direction = row.direction == 1   ? "Direction::ToServer"
                                : row.direction == 2 ? "Direction::ToClient"
                                                     : "Direction::Unknown";
        out << "    {" << row.value << ", " << quoted(row.member) << ", "
            << (row.body.empty() || row.cxxBody.empty() ? "nullptr" : quoted(row.body)) << ", "
            << direction << ", "
            << (row.cxxBody.empty() ? "nullptr" : "&" + row.cxxBody + "::descriptor") << "},\n";
    }
    out << "};\n\n}  // namespace\n\nstd::span<const IdEntry> idTable() {\n"
        << "    return kIdTable;\n}\n\n}  // namespace protocol\n";

    const std::string text = out.str();
    std::string old;
    {
        std::ifstream in(argv[2], std::ios::binary);
        if (in) old.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (old != text) {
        std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
        file << text;
        if (!file) {
            std::cerr << argv[2] << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
