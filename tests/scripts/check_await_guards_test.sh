#!/usr/bin/env bash
# scripts/check-await-guards against planted faults: in a copy of the
# sources, each case changes one coroutine; a fault must add a finding that
# names the file, and an allowed form must add none. (The unchanged tree is
# the CTest check-await-guards itself.)
#
# Usage: check_await_guards_test.sh <source root>
set -uo pipefail

source_root="$1"
check="$source_root/scripts/check-await-guards"

copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
for folder in app toolkit; do
    cp -r "$source_root/$folder" "$copy/"
done

failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

baseline="$(python3 "$check" "$copy" 2>&1 | grep -v '^check-await-guards:')"

# file % perl substitution (over the whole file) % pass or fail
cases=(
    # The guard after the save is gone: the member is written unchecked.
    "app/settings/settings_screen.cpp%s/(Company saved = co_await std::move\(saving\);\n)\s*if \(!self\)\n\s*co_return;\n/\$1/%fail"
    # The awaited value goes straight into a member.
    "app/employee/dashboard/dashboard_state.cpp%s/        visible = co_await std::move\(loading\);/        m_data.earningsVisible = co_await std::move(loading);/%fail"
    # A catch may follow the await: its member call needs the check too.
    "app/settings/settings_screen.cpp%s/if \(self\)\n(\s*)showMessage\(u\"Fehler beim Speichern: \"/\$1showMessage(u\"Fehler beim Speichern: \"/%fail"
    # this after the await, handed on.
    "app/settings/settings_screen.cpp%s/(        co_await std::move\(approving\);\n)/\$1        const QPointer<QWidget> page(this);\n/%fail"
    # A member call after the await.
    "app/settings/settings_screen.cpp%s/if \(self\)\n(\s*)showMessage\(QStringLiteral\(\"Sub-Company genehmigt.\"\)\);/\$1showMessage(QStringLiteral(\"Sub-Company genehmigt.\"));/%fail"
    # An outcome test that lets Closed through.
    "app/employee/payslips/payslip_state.cpp%s/if \(outcome != CacheOutcome::Failed\)/if (outcome == CacheOutcome::Superseded)/%fail"
    # A guard that comes after a member in the condition.
    "app/employee/my_services/my_services_state.cpp%s/if \(!loaded \|\| !self\)\n(\s*)co_return;\n(\s*)const bool withSpinner/if (m_entries.isEmpty() || !self)\n\$1co_return;\n\$2const bool withSpinner/%fail"
    # Awaits in a loop: what follows the loop comes after them.
    "app/settings/settings_screen.cpp%s/(QCoro::Task<Company> saving = m_api.saveCompanySettings)/for (int round = 0; round < 2; ++round) { QCoro::Task<> pause = QCoro::sleepFor(std::chrono::milliseconds(1)); co_await std::move(pause); } render();\n        \$1/%fail"
    # Allowed: a guard first in a disjunction, then the member.
    "app/settings/settings_screen.cpp%s/(Company saved = co_await std::move\(saving\);\n)\s*if \(!self\)\n/\$1        if (!self || m_company->id.isEmpty())\n/%pass"
    # Allowed: a lambda written after the await runs later, on its own terms.
    "app/settings/settings_screen.cpp%s/(        m_company = std::move\(saved\);\n)/\$1        QTimer::singleShot(0, self, [this]() { render(); });\n/%pass"
    # Allowed: the checked branch of if (self).
    "app/settings/settings_screen.cpp%s/if \(self\)\n(\s*)showMessage\(QStringLiteral\(\"Anfrage versendet.\"\)\);/if (self) {\n\$1showMessage(QStringLiteral(\"Anfrage versendet.\"));\n\$1m_loading = false;\n        }/%pass"
)

for entry in "${cases[@]}"; do
    IFS='%' read -r file substitution expected <<<"$entry"
    if [ ! -f "$copy/$file" ]; then
        fail "the case's file $file is gone; update the cases"
        continue
    fi
    cp "$copy/$file" "$copy/$file.kept"
    perl -0pi -e "$substitution" "$copy/$file"
    if cmp -s "$copy/$file" "$copy/$file.kept"; then
        fail "$file: the substitution $substitution changes nothing; update the case"
        mv "$copy/$file.kept" "$copy/$file"
        continue
    fi
    output="$(python3 "$check" "$copy" 2>&1)"
    added="$(grep -v '^check-await-guards:' <<<"$output" | grep -vxF -f <(printf '%s\n' "$baseline") || true)"
    if [ "$expected" = fail ]; then
        if ! grep -q "^$file:" <<<"$added"; then
            fail "$file + $substitution: expected a finding in the file, got:"$'\n'"$output"
        fi
    elif [ -n "$added" ]; then
        fail "$file + $substitution: expected no new finding, got:"$'\n'"$added"
    fi
    mv "$copy/$file.kept" "$copy/$file"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases behave"
