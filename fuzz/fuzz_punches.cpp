// A punch file: parseCsv, the roles guessed from its header and first data
// row (or mapped by hand, as the input chooses), punchesFrom over them; then
// toCsv of the parsed rows must parse back to the same cells.
//
// Input: a first byte n (low four bits), then n bytes each mapping one column
// by hand (the byte modulo the number of roles), then the file's text.

#include "FuzzInput.h"
#include "punches/ColumnRole.h"
#include "punches/Csv.h"
#include "punches/PunchRows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vuv;
    if (size < 1)
        return 0;
    const size_t mapped = std::min<size_t>(data[0] & 0x0f, size - 1);
    const uint8_t *file = data + 1 + mapped;
    const CsvTable table = parseCsv(fuzz::text(file, size - 1 - mapped));

    QList<ColumnRole> roles;
    const qsizetype columns = table.isEmpty() ? 0 : table.cellCount(0);
    for (qsizetype c = 0; c < columns; ++c) {
        if (size_t(c) < mapped) {
            roles.append(allColumnRoles[data[1 + c] % allColumnRoles.size()]);
        } else {
            const auto guessed = guessRole(table.cell(0, c), table.cell(1, c));
            roles.append(guessed.value_or(ColumnRole::ignore));
        }
    }
    const QList<PunchRecord> records = punchesFrom(table, 1, roles);
    if (records != punchesFrom(table.rows(1), roles))
        fuzz::broken("punchesFrom reads a table and its rows differently");

    const QList<QStringList> rows = table.rows();
    const CsvTable again = parseCsv(toCsv(rows));
    if (again.rows() != rows)
        fuzz::broken("toCsv does not give parseCsv its cells back");
    return 0;
}
