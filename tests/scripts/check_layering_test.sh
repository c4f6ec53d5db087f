#!/usr/bin/env bash
# scripts/check-layering against planted includes: a copy of the sources
# passes as it is, fails for each include that breaks a layer (with the
# offending file named) and still passes for includes the layers allow.
#
# Usage: check_layering_test.sh <source root> [Qt include directories, ':'-separated]
set -uo pipefail

source_root="$1"
qt_dirs="${2:-}"
check="$source_root/scripts/check-layering"

copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
for folder in app engine plugins toolkit tools; do
    cp -r "$source_root/$folder" "$copy/"
done

failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

# Runs the check on the copy; prints its output on a failure of the case.
run_check() {
    output="$(bash "$check" "$copy" "$qt_dirs" 2>&1)"
}

if ! run_check; then
    fail "the unchanged copy does not pass:"$'\n'"$output"
fi

# file | line planted at its end | pass or fail
cases=(
    "app/employee/dashboard/dashboard_screen.cpp|#include \"app/employee/payslips/payslip_screen.h\"|fail"
    "app/settings/settings_screen.cpp|#include \"app/shells/admin_shell.h\"|fail"
    "app/signin/login_code_screen.cpp|#include \"app/root/app_screens.h\"|fail"
    "app/ui/app_bar_title.cpp|#include \"app/signin/sign_in_parts.h\"|fail"
    "app/core/api/api_service.cpp|#include \"app/ui/screen_table.h\"|fail"
    "app/core/model/account.cpp|#include <QLabel>|fail"
    "app/core/records/company.cpp|#include <QtWidgets/QWidget>|fail"
    "app/core/records/company.cpp|#include \"toolkit/widgets/card.h\"|fail"
    "app/core/platform/platform.cpp|#include \"engine/view_controller.h\"|fail"
    "app/core/model/json.cpp|#include \"app/core/api/api_service.h\"|fail"
    "app/employee/vacation/vacation_rules.cpp|#include \"devserver/dev_data.h\"|fail"
    "app/admin/common/admin_rules.cpp|#include \"app/admin/accounts/account_table.h\"|fail"
    "app/employee/payslips/payslip_screen.cpp|#include \"app/admin/common/admin_rules.h\"|fail"
    "app/ui/app_bar_title.cpp|#include \"app/admin/common/admin_rules.h\"|fail"
    "app/admin/accounts/account_table.cpp|#include \"app/admin/common/admin_layout.h\"|pass"
    "app/operations/calendar/calendar_rules.cpp|#include \"app/admin/common/admin_layout.h\"|pass"
    "app/operations/calendar/calendar_rules.cpp|#include \"app/admin/accounts/account_table.h\"|fail"
    "app/operations/services/service_admin_rules.cpp|#include \"app/operations/calendar/bae_concept_card.h\"|fail"
    "app/admin/common/admin_rules.cpp|#include \"app/operations/calendar/bae_concept_card.h\"|fail"
    "app/root/app_main.cpp|#include \"app/employee/payslips/payslip_screen.h\"|pass"
    "app/employee/dashboard/dashboard_screen.cpp|#include \"app/ui/self_service_parts.h\"|pass"
    "app/core/queue/sync_queue.cpp|#include \"toolkit/core/clock.h\"|pass"
    "app/core/platform/platform.cpp|#include \"engine/method_channel.h\"|pass"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$entry"
    if [ ! -f "$copy/$file" ]; then
        fail "the case's file $file is gone; update the cases"
        continue
    fi
    cp "$copy/$file" "$copy/$file.kept"
    echo "$line" >>"$copy/$file"
    if run_check; then outcome=pass; else outcome=fail; fi
    if [ "$outcome" != "$expected" ]; then
        fail "$file + $line: expected $expected, got $outcome:"$'\n'"$output"
    elif [ "$expected" = fail ] && ! grep -qF "$file" <<<"$output"; then
        fail "$file + $line: the report does not name the file:"$'\n'"$output"
    fi
    mv "$copy/$file.kept" "$copy/$file"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases behave"
