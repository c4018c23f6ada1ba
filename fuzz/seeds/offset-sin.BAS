'Start Pravix Section
tablestart=1000
'Start Pravix Sector1
'->ProfileClass=OffsetSinCurve
'->OutputType=Formulae
'->TableLength=7
'->MoveDistance=0.000123
'->LeadIn%=10
'->LeadOut%=20
'->MoveType=CAM
'-->MoveAxis=2
'Stop Pravix Sector1
tablestart=tablestart+6
'Stop Pravix Section
