#include "cli/completionscript.h"

#include "cli/commandtable.h"
#include "cli/configeditor.h"
#include "cli/functionparser.h"
#include "cli/helptext.h"
#include "cli/optiontable.h"
#include "cli/simulatedfaults.h"

#include <QList>
#include <QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Operands = CommandDefinition::Operands;

// The fixed part; each @NAME@ is filled from the tables. The helpers read and set the locals of
// _krv512qx_ctl (words, piece, typed, quote), as bash scopes them, so that nothing is left in the shell.
const QString Template =
    uR"bash(# bash completion for @PROGRAM@: its commands and options, the fields of "config set", the function
# names of "buttons set", the fault forms, files, and the product names of the devices present.
# Written by krv512qx-docgen from the tables the program reads its command line by; change those instead.

_krv512qx_ctl_commands=(@COMMANDS@)
_krv512qx_ctl_options=(@OPTIONS@)
_krv512qx_ctl_fields=(@FIELDS@)
_krv512qx_ctl_faults=(@FAULTS@)
_krv512qx_ctl_functions=(@FUNCTIONS@)

# The words up to the cursor as the program will get them, and the last piece bash split off. Bash splits
# words at = and : as well, which FIELD=VALUE, latency=MS and macro:N hold: a piece that no blank comes
# before belongs to the word before it.
_krv512qx_ctl_split() {
    local line=${COMP_LINE:0:COMP_POINT} rest i
    words=()
    for ((i = 0; i <= COMP_CWORD; i++)); do
        rest=${line#"${line%%[![:space:]]*}"}
        # The word at the cursor ends there.
        if ((i < COMP_CWORD)); then
            piece=${COMP_WORDS[i]}
        else
            piece=$rest
        fi
        if ((i > 0)) && [[ $rest == "$line" ]]; then
            words[-1]+=$piece
        else
            words+=("$piece")
        fi
        line=${rest#"$piece"}
    done
}

# The word as the program will get it, and the quote it was opened with.
_krv512qx_ctl_unquote() {
    local word=$1 i c
    typed= quote=
    if [[ $word == [\"\']* ]]; then
        quote=${word:0:1}
        word=${word:1}
    fi
    for ((i = 0; i < ${#word}; i++)); do
        c=${word:i:1}
        # A backslash escapes any character outside quotes, a few inside double quotes, none inside single.
        if [[ $c == \\ && ( -z $quote || ( $quote == \" && ${word:i+1:1} == [\"\\\$\`] ) ) ]]; then
            ((i++))
            c=${word:i:1}
        fi
        typed+=$c
    done
}

# Offers those of the candidates that begin with the word typed, each written so that the line takes it
# as one word: escaped, or as it stands inside the quote the word was opened with.
_krv512qx_ctl_offer() {
    local candidate reply
    local -A offered=()
    for reply in "${COMPREPLY[@]}"; do
        offered[$reply]=1
    done
    for candidate; do
        [[ -n $candidate && $candidate == "$typed"* ]] || continue
        case $quote in
        \")
            reply=${candidate//\\/\\\\}
            reply=${reply//\"/\\\"}
            reply=${reply//\$/\\\$}
            reply=${reply//\`/\\\`}
            ;;
        \') reply=$candidate ;;
        *) printf -v reply %q "$candidate" ;;
        esac
        [[ -n ${offered[$reply]} ]] && continue
        offered[$reply]=1
        COMPREPLY+=("$reply")
    done
}

# Offers the files and folders whose path begins with the word typed; readline quotes them.
_krv512qx_ctl_files() {
    compopt -o filenames 2>/dev/null
    mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -f -- "$typed")
}

# Offers the product names of the devices present, as the program lists them: the program the command
# line names ($1), with the options that choose the devices it sees (the rest). Listing opens no device,
# so nothing waits for the user.
_krv512qx_ctl_devices() {
    local program=${1/#\~/$HOME} pattern='^[[:space:]]*"productName": "(.*)",?$' line name names=()
    shift
    while IFS= read -r line; do
        [[ $line =~ $pattern ]] || continue
        name=${BASH_REMATCH[1]//\\\"/\"}
        names+=("${name//\\\\/\\}")
    done < <(timeout 10 "$program" "$@" list --json </dev/null 2>/dev/null)
    _krv512qx_ctl_offer "${names[@]}"
}

_krv512qx_ctl_is_command() {
    local command
    for command in "${_krv512qx_ctl_commands[@]}"; do
        [[ $command == "$1" ]] && return 0
    done
    return 1
}

# Offers the first words of the commands, or with a group's word ($1) the words that follow it.
_krv512qx_ctl_command_words() {
    local command next=()
    for command in "${_krv512qx_ctl_commands[@]}"; do
        if (($# == 0)); then
            next+=("${command%% *}")
        elif [[ $command == "$1 "* ]]; then
            next+=("${command#* }")
        fi
    done
    _krv512qx_ctl_offer "${next[@]}"
}

# Offers the value of the option $1; $2 is the program, the rest the options that choose its devices.
_krv512qx_ctl_value() {
    case $1 in
@VALUES@    esac
}

# Offers the option only the command $1 takes.
_krv512qx_ctl_command_option() {
    case $1 in
@COMMAND_OPTIONS@    esac
}

# Offers what the operand of the command $1 at the position $2, from 0, may be.
_krv512qx_ctl_operand() {
    case $1 in
@OPERANDS@    esac
}

_krv512qx_ctl() {
    local IFS=$' \t\n' words piece typed quote cur word i n ended= waiting= command= choosing=() positional=()
    COMPREPLY=()
    _krv512qx_ctl_split
    cur=${words[-1]}
    _krv512qx_ctl_unquote "$cur"

    # The words before the one being completed: the options, the value an option waits for, and the
    # command's words and operands.
    for ((i = 1; i < ${#words[@]} - 1; i++)); do
        word=${words[i]}
        if [[ -n $waiting ]]; then
            waiting=
        elif [[ -z $ended && $word == -[!0-9]* ]]; then
            case $word in
            @END@) ended=1 ;;
            @CHOOSING@) choosing+=("$word") ;;
            @VALUED@) waiting=$word ;;
            esac
        else
            positional+=("$word")
        fi
    done
    # Two words before one, as the program reads them.
    for n in 2 1; do
        if ((${#positional[@]} >= n)) && _krv512qx_ctl_is_command "${positional[*]:0:n}"; then
            command="${positional[*]:0:n}"
            break
        fi
    done

    if [[ -n $waiting ]]; then
        _krv512qx_ctl_value "$waiting" "${words[0]}" "${choosing[@]}"
    elif [[ -z $ended && $cur == -* ]]; then
        _krv512qx_ctl_offer "${_krv512qx_ctl_options[@]}"
        _krv512qx_ctl_command_option "$command"
    elif [[ -n $command ]]; then
        _krv512qx_ctl_command_option "$command"
        _krv512qx_ctl_operand "$command" $((${#positional[@]} - n))
    elif ((${#positional[@]} < 2)); then
        _krv512qx_ctl_command_words "${positional[@]}"
    fi

    # A field, a fault form or macro: goes on with its value.
    for word in "${COMPREPLY[@]}"; do
        [[ $word == *[=:] ]] && compopt -o nospace 2>/dev/null
    done
    # Readline puts a reply in place of what follows the word's last = or : only; a reply that is all
    # before it is typed already.
    [[ $piece == [=:] ]] && piece=
    local lead=${cur%"$piece"} replies=()
    if [[ -n $lead ]]; then
        for word in "${COMPREPLY[@]}"; do
            word=${word#"$lead"}
            [[ -n $word ]] && replies+=("$word")
        done
        COMPREPLY=("${replies[@]}")
    fi
}

complete -F _krv512qx_ctl @PROGRAM@
)bash"_s;

// A word for bash, in single quotes.
QString quoted(const QString& word) {
    return u'\'' + QString(word).replace(u"'"_s, u"'\\''"_s) + u'\'';
}

QString wordList(const QStringList& words) {
    QStringList list;
    for (const QString& word : words)
        list.append(quoted(word));
    return list.join(u' ');
}

// The branches of a case on the command, each command under the action of its operands' form, in the
// table's order.
class CaseBranches {
public:
    void add(const QString& command, const QString& action) {
        if (action.isEmpty())
            return;
        for (auto& [commands, known] : m_branches) {
            if (known == action) {
                commands.append(command);
                return;
            }
        }
        m_branches.append({{command}, action});
    }

    QString render() const {
        QString text;
        for (const auto& [alternatives, action] : m_branches) {
            QStringList patterns;
            for (const QString& alternative : alternatives)
                patterns.append(quoted(alternative));
            text += u"    "_s + patterns.join(u" | "_s) + u") "_s + action + u" ;;\n"_s;
        }
        return text;
    }

private:
    QList<std::pair<QStringList, QString>> m_branches;
};

QString operandAction(Operands operands) {
    switch (operands) {
    case Operands::File:
        return u"(($2 == 0)) && _krv512qx_ctl_files"_s;
    case Operands::NumberAndFile:
        return u"(($2 == 1)) && _krv512qx_ctl_files"_s;
    case Operands::NumberAndText:
        return u"(($2 == 1)) && _krv512qx_ctl_offer \"${_krv512qx_ctl_functions[@]}\""_s;
    case Operands::Assignments:
        return u"_krv512qx_ctl_offer \"${_krv512qx_ctl_fields[@]}\""_s;
    default:
        return {};
    }
}

QString valueAction(ProgramOption::Id option) {
    switch (option) {
    case ProgramOption::Id::Fault:
        return u"_krv512qx_ctl_offer \"${_krv512qx_ctl_faults[@]}\""_s;
    case ProgramOption::Id::Settings:
    case ProgramOption::Id::Record:
    case ProgramOption::Id::Replay:
        return u"_krv512qx_ctl_files"_s;
    case ProgramOption::Id::Device:
        return u"_krv512qx_ctl_devices \"${@:2}\""_s;
    default:
        return {};
    }
}

// The option's name and short name, as the alternatives of a case pattern.
QStringList spellings(const ProgramOption& option) {
    return option.shortName.isEmpty() ? QStringList{option.name} : QStringList{option.name, option.shortName};
}

QString optionPattern(bool (*chosen)(const ProgramOption&)) {
    QStringList patterns;
    for (const ProgramOption& option : OptionTable::all()) {
        if (chosen(option)) {
            for (const QString& spelling : spellings(option))
                patterns.append(quoted(spelling));
        }
    }
    return patterns.join(u" | "_s);
}

} // namespace

QString CompletionScript::bash(const FunctionCatalogue& catalogue) {
    QStringList commands;
    CaseBranches operands;
    CaseBranches commandOptions;
    for (const CommandDefinition& definition : CommandTable::all()) {
        const QString command = definition.words.join(u' ');
        commands.append(command);
        operands.add(command, operandAction(definition.operands));
        if (const QString option = OptionTable::forOperands(definition.operands); !option.isEmpty())
            commandOptions.add(command, u"_krv512qx_ctl_offer "_s + quoted(option));
    }

    QStringList options;
    CaseBranches values;
    for (const ProgramOption& option : OptionTable::all()) {
        options.append(option.name);
        if (option.takesValue())
            values.add(option.name, valueAction(option.id));
    }

    QStringList fields;
    for (const QString& field : ConfigEditor::settableFields())
        fields.append(field + u'=');
    // A form with a value is completed up to its '=', where the value begins.
    QStringList faults;
    for (const SimulatedFaults::Form& form : SimulatedFaults::forms()) {
        const qsizetype equals = form.value.indexOf(u'=');
        faults.append(equals < 0 ? form.value : form.value.left(equals + 1));
    }
    const QStringList functions = FunctionParser::catalogueNames(catalogue) << FunctionParser::MacroPrefix;

    // The catalogue's names last, so that no name is taken for a place to fill.
    return QString(Template)
        .replace(u"@PROGRAM@"_s, HelpText::Program)
        .replace(u"@VALUES@"_s, values.render())
        .replace(u"@COMMAND_OPTIONS@"_s, commandOptions.render())
        .replace(u"@OPERANDS@"_s, operands.render())
        .replace(u"@END@"_s, optionPattern([](const ProgramOption& option) {
                     return option.id == ProgramOption::Id::EndOfOptions;
                 }))
        .replace(u"@CHOOSING@"_s, optionPattern([](const ProgramOption& option) {
                     return option.id == ProgramOption::Id::Simulate;
                 }))
        .replace(u"@VALUED@"_s,
                 optionPattern([](const ProgramOption& option) { return option.takesValue(); }))
        .replace(u"@COMMANDS@"_s, wordList(commands))
        .replace(u"@OPTIONS@"_s, wordList(options))
        .replace(u"@FIELDS@"_s, wordList(fields))
        .replace(u"@FAULTS@"_s, wordList(faults))
        .replace(u"@FUNCTIONS@"_s, wordList(functions));
}
