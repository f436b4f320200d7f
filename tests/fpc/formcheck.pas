{ Converts a form file with Free Pascal's own Classes unit, as an independent reader and
  writer of the binary form format: formcheck totext|tobinary INPUT OUTPUT }
program formcheck;

{$mode objfpc}{$H+}

uses
  Classes, SysUtils;

var
  Input, Output: TFileStream;
begin
  if (ParamCount <> 3) or ((ParamStr(1) <> 'totext') and (ParamStr(1) <> 'tobinary')) then
  begin
    WriteLn(StdErr, 'usage: formcheck totext|tobinary INPUT OUTPUT');
    Halt(2);
  end;
  try
    Input := TFileStream.Create(ParamStr(2), fmOpenRead);
    try
      Output := TFileStream.Create(ParamStr(3), fmCreate);
      try
        if ParamStr(1) = 'totext' then
          ObjectBinaryToText(Input, Output)
        else
          ObjectTextToBinary(Input, Output);
      finally
        Output.Free;
      end;
    finally
      Input.Free;
    end;
  except
    on E: Exception do
    begin
      WriteLn(StdErr, E.ClassName, ': ', E.Message);
      Halt(1);
    end;
  end;
end.
